#pragma once
#include <string>

#include "app/replay/tape.h"
#include "engine/core/system.h"

namespace replay {

// Records a run onto a tape: made before the game scene loads (it copies the data folder's files
// as the run found them), it notes every frame's time and the pointer events sent to it; Finish
// writes the tape with the end state's hash.
class TapeRecorder : public engine::EngineSystem {
 public:
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Pins the engine's wall clock to now, so that the replay can start from the same moment.
  TapeRecorder(engine::Engine& engine, std::uint64_t seed);
  void OnInput(engine::Engine& engine) override;
  void Note(PointerKind kind, glm::vec2 at, int id);
  bool Finish(const std::string& path, std::string& error);
  const Tape& tape() const { return tape_; }

 private:
  engine::Engine& engine_;
  Tape tape_;
};

// The data folder's small files (the save, the settings), by name; logs of the run are left out.
std::map<std::string, std::string> DataFolderFiles(const std::string& folder);

}  // namespace replay
