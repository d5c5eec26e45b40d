#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine::platform {

// A job started now whose result is taken later: on its own thread on the desktop, at once on the
// caller's thread in the browser, which has none. The destructor waits for a job still running.
template <typename T>
class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<T()> job) : state_(std::make_shared<State>()) {
#ifdef __EMSCRIPTEN__
    state_->result.emplace(job());
#else
    thread_ = std::thread([state = state_, job = std::move(job)]() mutable {
      T value = job();
      std::lock_guard<std::mutex> lock(state->mutex);
      state->result.emplace(std::move(value));
      state->done.notify_all();
    });
#endif
  }
  ~BackgroundTask() { Join(); }
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Without waiting.
  bool Ready() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->result.has_value();
  }
  // Waits for the job; once only.
  T Take() {
    {
      std::unique_lock<std::mutex> lock(state_->mutex);
      state_->done.wait(lock, [&] { return state_->result.has_value(); });
    }
    Join();
    T value = std::move(*state_->result);
    state_->result.reset();
    return value;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    std::condition_variable done;
    std::optional<T> result;
  };
  void Join() {
#ifndef __EMSCRIPTEN__
    if (thread_.joinable()) thread_.join();
#endif
  }
  std::shared_ptr<State> state_;
#ifndef __EMSCRIPTEN__
  std::thread thread_;
#endif
};

}  // namespace engine::platform
