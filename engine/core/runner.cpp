/*
 * Drives the engine frame by frame: Step runs the scripted actions that are due, then one engine
 * frame, then advances the frame and time counts. The Run methods just repeat Step.
 */
#include "engine/core/runner.h"

#include <algorithm>

namespace engine {

void HeadlessRunner::At(std::uint64_t frame, std::function<void()> action) {
  script_.push_back({frame, 0.0, false, std::move(action)});
}

void HeadlessRunner::AtSeconds(double seconds, std::function<void()> action) {
  script_.push_back({0, seconds, true, std::move(action)});
}

void HeadlessRunner::Step() {
  const std::uint64_t next = framesRun_ + 1;
  // Actions in the order they were scheduled; an action may schedule more.
  for (std::size_t i = 0; i < script_.size();) {
    // The small slack absorbs rounding in the summed frame times, so an action isn't a frame late.
    const bool due = script_[i].bySeconds ? secondsRun_ + 1e-9 >= script_[i].seconds : script_[i].frame <= next;
    if (!due) {
      ++i;
      continue;
    }
    // Taken out of the list before it runs, because an action that schedules another may
    // reallocate script_.
    auto action = std::move(script_[i].action);
    script_.erase(script_.begin() + static_cast<std::ptrdiff_t>(i));
    action();
  }
  engine_.Step(frame_);
  framesRun_ = next;
  secondsRun_ += frame_;
}

void HeadlessRunner::RunFrames(std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) Step();
}

void HeadlessRunner::RunSeconds(double seconds) {
  const double end = secondsRun_ + seconds - 1e-9;
  while (secondsRun_ < end) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames) {
  for (std::uint64_t i = 0; i < maxFrames; ++i) {
    // Steps before the first check, so a condition that already holds still costs one frame.
    Step();
    if (done()) return true;
  }
  return false;
}

}  // namespace engine
