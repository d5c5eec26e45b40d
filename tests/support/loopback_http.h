#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test {

// A real HTTP server on 127.0.0.1 at a port the system picks, serving on its own thread. A
// derived server sets its routes, then calls Listen(); its destructor calls Stop() before the
// state its handlers use goes away.
class LoopbackHttp {
 public:
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  bool running() const { return port_ > 0 && server_.is_running(); }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 protected:
  LoopbackHttp() = default;
  ~LoopbackHttp() { Stop(); }

  // Returns once the worker pool exists: the server reports running before it starts its threads,
  // and tests that count the process's threads take their baseline after this.
  void Listen() {
    server_.new_task_queue = [this] {
      auto* pool = new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
      poolReady_ = true;
      return pool;
    };
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !(poolReady_ && server_.is_running()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Stop() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // Waits up to `seconds`, ending early when the server shuts down; false once it does.
  bool Hold(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !stopping_;
  }

  httplib::Server server_;

 private:
  std::atomic<bool> stopping_{false};
  std::atomic<bool> poolReady_{false};
  int port_ = -1;
  std::thread thread_;
};

}  // namespace test
