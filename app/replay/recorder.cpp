/*
 * Collects what a replay needs to repeat a run. The constructor captures the starting state,
 * OnInput and Note add to the tape as the run goes on, and Finish completes it with the frame
 * count and state hash before saving.
 */
#include "app/replay/recorder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay/state_hash.h"
#include "engine/core/engine.h"

namespace replay {

std::map<std::string, std::string> DataFolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    // Errors do not throw: a folder that cannot be opened gives an empty map, and a file whose
    // size cannot be read is skipped, since file_size then returns the largest value.
    if (!entry.is_regular_file(ec) || entry.file_size(ec) > TapeRecorder::kMaxFileBytes) continue;
    if (entry.path().extension() == ".jsonl") continue;  // the analytics log: written, never read
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

TapeRecorder::TapeRecorder(engine::Engine& engine, std::uint64_t seed) : engine_(engine) {
  // Cut to whole milliseconds before pinning, so that the run's clock and the tape's clockMs are
  // exactly the same moment.
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  engine.PinClock(now);
  tape_.seed = seed;
  tape_.clockMs = now.time_since_epoch().count();
  tape_.width = engine.screen.width;
  tape_.height = engine.screen.height;
  tape_.lang = engine::SystemLanguageName(engine.app.systemLanguage);
  tape_.reachability = static_cast<int>(engine.app.internetReachability);
  tape_.files = DataFolderFiles(engine.app.dataPath);
}

void TapeRecorder::OnInput(engine::Engine& engine) { tape_.AddFrame(engine.time.unscaledDeltaTime); }

void TapeRecorder::Note(PointerKind kind, glm::vec2 at, int id) {
  // Stamped with the current frame number, which ties the event to a frame rather than to a time.
  tape_.events.push_back({engine_.time.frameCount, kind, at.x, at.y, id});
}

bool TapeRecorder::Finish(const std::string& path, std::string& error) {
  tape_.frames = engine_.time.frameCount;
  tape_.hash = StateHash(engine_);
  return SaveTape(path, tape_, error);
}

}  // namespace replay
