#pragma once
// Counts the heap allocations made while an AllocationCount is alive. Replaces the global operator
// new, so include it in exactly one source of a test executable.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace test {
inline long long g_counted = 0;
inline bool g_counting = false;

// Allocations from construction to `count()`; one at a time.
class AllocationCount {
 public:
  AllocationCount() : start_(g_counted) { g_counting = true; }
  ~AllocationCount() { g_counting = false; }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  long long count() const { return g_counted - start_; }

 private:
  long long start_;
};
}  // namespace test

// GCC takes the replaced operator new's free() for a mismatch; it is the pair of our own malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (test::g_counting) ++test::g_counted;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Every form that the replaced delete frees must come from malloc too, or a sanitizer build sees
// its own nothrow new freed here (libraries such as the GL driver and std::stable_sort use it).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (test::g_counting) ++test::g_counted;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
