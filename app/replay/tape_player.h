#pragma once
#include <cstddef>

#include "app/replay/tape.h"
#include "engine/core/system.h"

namespace replay {

// Plays a tape's pointer events back, each in the input phase of the frame it was recorded in,
// where the player (or the bot) sent it.
class TapePlayer : public engine::EngineSystem {
 public:
  explicit TapePlayer(const Tape& tape) : tape_(tape) {}
  void OnInput(engine::Engine& engine) override;
  bool finished() const { return next_ >= tape_.events.size(); }

 private:
  const Tape& tape_;
  std::size_t next_ = 0;
};

}  // namespace replay
