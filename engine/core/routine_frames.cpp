#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace engine {
namespace {

constexpr std::size_t kKeptFrames = 64;

// Finished routines' frames by size, for the next routine of that size: routines start on events,
// in frames of play. One list per thread, so a scene built on a worker needs no lock.
struct FreeFrames {
  FreeFrames() { frames.reserve(kKeptFrames); }
  ~FreeFrames() {
    for (auto& f : frames) ::operator delete(f.second);
    gone = true;
  }
  std::vector<std::pair<std::size_t, void*>> frames;
  static thread_local bool gone;  // frames freed after the thread's list went are freed at once
};
thread_local bool FreeFrames::gone = false;

FreeFrames& Frames() {
  thread_local FreeFrames frames;
  return frames;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (!FreeFrames::gone) {
    auto& frames = Frames().frames;
    for (std::size_t i = frames.size(); i-- > 0;) {
      if (frames[i].first != size) continue;
      void* p = frames[i].second;
      frames[i] = frames.back();
      frames.pop_back();
      return p;
    }
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!FreeFrames::gone) {
    auto& frames = Frames().frames;
    if (frames.size() < frames.capacity()) {
      frames.emplace_back(size, p);
      return;
    }
  }
  ::operator delete(p);
}

}  // namespace engine
