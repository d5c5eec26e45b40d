#pragma once
#include "engine/core/system.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// Short buzzes of the device: SDL's haptic rumble on the desktop (the first haptic device, opened
// on the first buzz), the page's vibration in the browser. No device, or one that cannot rumble,
// means nothing happens; the game never learns the difference.
class Haptics : public EngineSystem {
 public:
  // Without `useDevice` (headless runs) a buzz is counted and goes nowhere.
  explicit Haptics(bool useDevice = false) : useDevice_(useDevice) {}
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  static Haptics* Of(const Engine& engine);

  // `strength` 0 to 1; true when a device took the buzz.
  bool Buzz(float strength, int milliseconds);
  // Buzzes asked for so far, device or not.
  int requests() const { return requests_; }

 private:
  bool OpenDevice();

  bool useDevice_;
  bool tried_ = false;
  void* device_ = nullptr;
  int requests_ = 0;
};

}  // namespace engine::platform
