#pragma once
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace test {

inline double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

inline double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// What one call cost the calling thread. `blockedMs` is the time it slept (waiting on I/O, a lock or
// a timer): wall time less its time on a CPU and its time queued for one. A busy machine adds to the
// wall and the queue, never to the sleep, so a bound on it means "did not wait" even under load.
struct StepCost {
  double wallMs = 0, cpuMs = 0, blockedMs = 0;
};

namespace detail {
struct ThreadClock {
  std::chrono::steady_clock::time_point wall;
  double cpuMs = 0, queuedMs = 0;
};

inline ThreadClock ReadThreadClock() {
  ThreadClock c;
  c.wall = std::chrono::steady_clock::now();
  c.cpuMs = ThreadCpuMs();
  // Run-queue wait in ns is the second field; where the kernel keeps none, the queue counts as zero
  // and blocked time falls back to wall less CPU.
  if (std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
    unsigned long long onCpu = 0, queued = 0;
    if (std::fscanf(f, "%llu %llu", &onCpu, &queued) == 2) c.queuedMs = queued / 1e6;
    std::fclose(f);
  }
  return c;
}
}  // namespace detail

template <typename F>
StepCost MeasureStep(F&& step) {
  const detail::ThreadClock a = detail::ReadThreadClock();
  step();
  const detail::ThreadClock b = detail::ReadThreadClock();
  StepCost s;
  s.wallMs = std::chrono::duration<double, std::milli>(b.wall - a.wall).count();
  s.cpuMs = b.cpuMs - a.cpuMs;
  s.blockedMs = std::max(0.0, s.wallMs - s.cpuMs - (b.queuedMs - a.queuedMs));
  return s;
}

// The worst of each figure over many steps.
struct WorstStep {
  double wallMs = 0, cpuMs = 0, blockedMs = 0;
  void Add(const StepCost& s) {
    wallMs = std::max(wallMs, s.wallMs);
    cpuMs = std::max(cpuMs, s.cpuMs);
    blockedMs = std::max(blockedMs, s.blockedMs);
  }
};

}  // namespace test
