#include "app/replay/tape_player.h"

#include "engine/core/engine.h"

namespace replay {

void TapePlayer::OnInput(engine::Engine& engine) {
  const std::uint64_t frame = engine.time.frameCount;
  // Events of frames already gone (a tape cut by hand) are dropped, never sent late.
  while (next_ < tape_.events.size() && tape_.events[next_].frame < frame) ++next_;
  for (; next_ < tape_.events.size() && tape_.events[next_].frame == frame; ++next_) {
    const Tape::Event& e = tape_.events[next_];
    SendPointer(engine, e.kind, {e.x, e.y}, e.id);
  }
}

}  // namespace replay
