// A window test that hangs is stopped by ctest with nothing to show where it stood. Each test of this
// program gets a deadline under ctest's limit; past it, every thread's stack is printed and the test
// aborts, so the run's output says where the hang was.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// ctest stops a test at 300 s; TD_HANG_DEADLINE_S shortens it to see a report.
std::chrono::seconds HangDeadline() {
  const char* s = std::getenv("TD_HANG_DEADLINE_S");
  return std::chrono::seconds(s && std::atoi(s) > 0 ? std::atoi(s) : 270);
}

class HangReporter : public testing::EmptyTestEventListener {
 public:
  HangReporter() : watcher_([this] { Watch(); }) {}
  ~HangReporter() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    watcher_.join();
  }

  void OnTestStart(const testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(mutex_);
    test_ = std::string(info.test_suite_name()) + "." + info.name();
    deadline_ = std::chrono::steady_clock::now() + HangDeadline();
    armed_ = true;
    wake_.notify_all();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    wake_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      if (!armed_) {
        wake_.wait(lock);
      } else if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                 std::chrono::steady_clock::now() >= deadline_) {
        Report();
      }
    }
  }

  [[noreturn]] void Report() const {
    std::fprintf(stderr, "\n%s is still running after %lld s; every thread's stack follows\n", test_.c_str(),
                 static_cast<long long>(HangDeadline().count()));
    std::fflush(stderr);
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);  // where a kernel lets only parents trace
    const std::string gdb = "gdb -p " + std::to_string(getpid()) + " -batch -nx -ex 'thread apply all bt 40' 1>&2";
    if (std::system(gdb.c_str()) != 0) std::fprintf(stderr, "(no stacks: gdb could not attach)\n");
    std::abort();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::string test_;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false, quit_ = false;
  std::thread watcher_;  // last: it reads the members above
};

// Before main() runs the tests; the framework owns and deletes the listener.
const bool kHangReporterAdded = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new HangReporter);
  return true;
}();

}  // namespace
