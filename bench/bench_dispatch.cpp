// The per-frame dispatch pass over 10,000 registered objects against a plain loop of virtual
// calls over the same objects. Prints `name: value` lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#define TD_COUNT_MALLOC
#include "engine/core/engine.h"
#include "game/core/update_managers.h"
#include "tests/support/allocation_counter.h"

namespace {

// Both timings walk the same 10,000 components in the same order, once through UpdateManager's
// array and once through a plain vector of pointers. The work per object is a single float
// addition, so the call overhead dominates what is measured. main registers the objects, runs one
// pass to settle, counts the allocations of a second, and only then takes the timings; the exit
// code depends on the allocation count alone.
struct Work : engine::Component, IUpdatable {
  float acc = 0;
  void ManagedUpdate() override { acc += 1.0f; }
};

// Sorts the samples and returns the one at size / 2, so 301 rounds give index 150, the exact
// middle. rounds must be at least 1, since an empty vector has no element to return.
template <typename F>
double MedianMicros(F&& f, int rounds) {
  std::vector<double> t;
  for (int r = 0; r < rounds; ++r) {
    const auto a = std::chrono::steady_clock::now();
    f();
    const auto b = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  constexpr int kObjects = 10000;
  engine::Engine e;
  auto& um = e.CreateObject("UpdateManager").AddComponent<UpdateManager>();
  um.ManagedAwake();
  std::vector<IUpdatable*> plain;
  auto& holder = e.CreateObject("objects");
  for (int i = 0; i < kObjects; ++i) {
    auto& w = holder.AddComponent<Work>();
    um.Add(&w);
    plain.push_back(&w);
  }
  auto pass = [&] {
    um.updatables.Pass(um.len, [](IUpdatable* u) { u->ManagedUpdate(); }, "bench");
  };
  auto loop = [&] {
    for (IUpdatable* u : plain) u->ManagedUpdate();
  };
  // Runs before the counter is read, so anything allocated only on a first pass stays out of the
  // count.
  pass();
  const long long before = alloc_count::total.load();
  pass();
  const long long allocs = alloc_count::total.load() - before;
  const double passUs = MedianMicros(pass, 301);
  const double loopUs = MedianMicros(loop, 301);
  std::printf("dispatch_pass_10000: %.2f us\n", passUs);
  std::printf("virtual_loop_10000: %.2f us\n", loopUs);
  std::printf("dispatch_vs_loop_ratio: %.2f x\n", passUs / loopUs);
  std::printf("dispatch_pass_allocations: %lld allocs\n", allocs);
  return allocs == 0 ? 0 : 1;
}
