#pragma once
#include <cstdint>

namespace engine {

// The clocks of a frame. Scaled values follow timeScale; real values do not.
struct Time {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  float timeScale = 1.0f;
  float fixedDeltaTime = kFixedDeltaTime;
  // The longest scaled step one frame may advance; longer frames are slowed, not skipped.
  float maximumDeltaTime = kMaximumDeltaTime;

  float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDeltaTime; }
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;       // game clock: sum of scaled frame times
  double fixedTime = 0.0;  // game clock at the current fixed step
  double realtimeSinceStartup = 0.0;
  std::uint64_t frameCount = 0;

  float frameDeltaTime = 0.0f;
  bool inFixedStep = false;
};

}  // namespace engine
