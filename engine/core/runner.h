#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Steps an engine at a fixed frame time with no window: the base of every game-logic test
// and of headless play. Scripted actions (input, focus, presses) run before their frame.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, float frameSeconds = 1.0f / 60.0f) : engine_(engine), frame_(frameSeconds) {}

  Engine& engine() { return engine_; }
  float frameSeconds() const { return frame_; }
  void SetFrameSeconds(float seconds) { frame_ = seconds; }
  std::uint64_t framesRun() const { return framesRun_; }

  // Runs `action` just before the frame with that number (counted from this runner's first frame, 1-based).
  void At(std::uint64_t frame, std::function<void()> action);
  // Runs `action` just before the first frame at or after that many game seconds of this runner.
  void AtSeconds(double seconds, std::function<void()> action);

  void Step();
  void RunFrames(std::uint64_t frames);
  void RunSeconds(double seconds);
  // Steps until `done` holds (checked after each frame) or `maxFrames` ran; true when it held.
  bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames);

 private:
  struct Scripted {
    std::uint64_t frame;
    double seconds;
    bool bySeconds;
    std::function<void()> action;
  };
  Engine& engine_;
  float frame_;
  std::uint64_t framesRun_ = 0;
  double secondsRun_ = 0.0;
  std::vector<Scripted> script_;
};

}  // namespace engine
