#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coro.h"

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for; the scheduler reads it between frames.
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

struct RoutineState {
  RoutineId id = 0;
  coro::coroutine_handle<> current;  // innermost coroutine to resume
  WaitKind wait = WaitKind::NextFrame;
  double due = 0.0;
  std::function<bool()> until;
  double seconds = 0.0;  // length of a timed wait, turned into `due` by the scheduler
  std::uint64_t suspendedFrame = 0;
  int suspendedPhase = 0;
  std::exception_ptr error;
};

inline void SuspendRoutine(RoutineState& state, coro::coroutine_handle<> handle, WaitKind kind, double seconds,
                           std::function<bool()> until) {
  state.current = handle;
  state.wait = kind;
  state.seconds = seconds;
  state.until = std::move(until);
}

// A timed routine: a coroutine that `co_await`s waits (and other routines).
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    coro::coroutine_handle<> continuation;
    bool runningInParent = false;  // resumed from the parent's co_await, not by the scheduler

    // Frames are kept for reuse (routine_frames.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // A finished child goes back to its parent. Without symmetric transfer (which needs tail
    // calls, and clang 14 miscompiles calls that pass structs by value once tail calls are on for
    // WebAssembly), a child that finished inside the parent's co_await returns there, and one
    // that finished later, resumed by the scheduler, resumes its parent from here.
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
          auto& p = h.promise();
          if (!p.continuation) return;
          if (p.state) p.state->current = p.continuation;
          // Nothing of this frame is touched after the resume: the parent may destroy it.
          if (!p.runningInParent) p.continuation.resume();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
    void return_void() {}
    void unhandled_exception() {
      if (state) state->error = std::current_exception();
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  // The child runs at once; the parent stays suspended only when the child did not finish.
  template <typename P>
  bool await_suspend(coro::coroutine_handle<P> parent) noexcept {
    auto& child = handle_.promise();
    child.continuation = parent;
    child.state = parent.promise().state;
    if (child.state) child.state->current = handle_;
    child.runningInParent = true;
    handle_.resume();
    if (handle_.done()) return false;
    child.runningInParent = false;
    return true;
  }
  void await_resume() const {}

 private:
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(coro::coroutine_handle<P> h) {
    if (h.promise().state) SuspendRoutine(*h.promise().state, h, kind, seconds, std::move(until));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits in scaled game seconds: stands still while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds, {}}; }
// Waits in real seconds, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}

}  // namespace engine
