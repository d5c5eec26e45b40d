#pragma once
// Counts the program's heap allocations: every form of operator new, and with TD_COUNT_MALLOC
// defined before the include also the C allocator that libraries call (not in sanitizer builds,
// whose runtime owns malloc). Replaces those functions, so include it in exactly one source of a
// program.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_count {
inline std::atomic<long long> total{0};
// While set, allocations are not counted (a benchmark's bot thinking is not the game's frame).
inline bool paused = false;
// While tracing, each counted allocation prints its call stack to stderr, up to `traces` of them.
inline bool tracing = false;
inline int traces = 0;

inline void Trace() {
  static bool inTrace = false;
  if (inTrace) return;
  inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);  // writes without allocating
  (void)!write(STDERR_FILENO, "--\n", 3);
  --traces;
  inTrace = false;
}

inline void Note() {
  if (paused) return;
  total.fetch_add(1, std::memory_order_relaxed);
  if (tracing && traces > 0) Trace();
}

struct Pause {
  bool was = paused;
  Pause() { paused = true; }
  ~Pause() { paused = was; }
  Pause(const Pause&) = delete;
  Pause& operator=(const Pause&) = delete;
};
}  // namespace alloc_count

namespace test {
// Allocations from construction to `count()`.
class AllocationCount {
 public:
  AllocationCount() : start_(alloc_count::total.load()) {}
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  long long count() const { return alloc_count::total.load() - start_; }

 private:
  long long start_;
};
}  // namespace test

#if defined(TD_COUNT_MALLOC) && !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* malloc(std::size_t n) noexcept {
  alloc_count::Note();
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  alloc_count::Note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  alloc_count::Note();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
  alloc_count::Note();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
  *out = memalign(alignment, n);
  return *out ? 0 : 12;  // ENOMEM
}
}
// Counted once: by the C allocator above when it is replaced (through it, not past it), here otherwise.
inline void* NewBlock(std::size_t n) { return malloc(n ? n : 1); }
#else
inline void* NewBlock(std::size_t n) {
  alloc_count::Note();
  return std::malloc(n ? n : 1);
}
#endif

// GCC takes the replaced operator new's free() for a mismatch; it is the pair of our own malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = NewBlock(n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every form that the replaced delete frees must come from malloc too, or a sanitizer build sees
// its own nothrow new freed here (libraries such as the GL driver and std::stable_sort use it).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return NewBlock(n); }
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
