#pragma once
#include <chrono>

namespace engine {

// The local wall clock ("now"). Headless runs and tests pin it to a start moment and let it
// follow the engine's real-time clock, so dates in saves are reproducible.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint Now() const {
    if (!pinned_) return std::chrono::system_clock::now();
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(*realSeconds_ - startReal_));
  }
  // From now on Now() = `start` + the real seconds run since this call.
  void Pin(TimePoint start, const double* realSeconds) {
    pinned_ = true;
    start_ = start;
    realSeconds_ = realSeconds;
    startReal_ = *realSeconds;
  }
  void Unpin() { pinned_ = false; }
  bool pinned() const { return pinned_; }

 private:
  bool pinned_ = false;
  TimePoint start_{};
  const double* realSeconds_ = nullptr;
  double startReal_ = 0.0;
};

}  // namespace engine
