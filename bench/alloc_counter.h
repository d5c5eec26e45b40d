#pragma once
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// GCC takes the replaced operator new's free() for a mismatch; it is the pair of our own malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations of the whole program; include in exactly one benchmark source.
inline std::atomic<long long> g_allocations{0};
// While set, allocations are not counted (the bot's own thinking is not the game's frame).
inline bool g_allocationsPaused = false;
// While tracing, each counted allocation prints its call stack to stderr, up to a budget.
inline bool g_tracingAllocations = false;
inline int g_allocationTraces = 0;

inline void TraceAllocation() {
  static bool inTrace = false;
  if (inTrace) return;
  inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);  // writes without allocating
  (void)!write(STDERR_FILENO, "--\n", 3);
  --g_allocationTraces;
  inTrace = false;
}

void* operator new(std::size_t n) {
  if (!g_allocationsPaused) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracingAllocations && g_allocationTraces > 0) TraceAllocation();
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every form that the replaced delete frees must come from malloc too, or a sanitizer build sees
// its own nothrow new freed here (libraries such as the GL driver and std::stable_sort use it).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (!g_allocationsPaused) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracingAllocations && g_allocationTraces > 0) TraceAllocation();
  }
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

struct AllocationPause {
  bool was = g_allocationsPaused;
  AllocationPause() { g_allocationsPaused = true; }
  ~AllocationPause() { g_allocationsPaused = was; }
};
