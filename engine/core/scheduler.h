#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct Time;

// Delayed calls and timed routines, each owned by a component and dropped with it.
class Scheduler {
 public:
  // Room for a busy frame's delayed calls from the start, not first grown in the middle of a run.
  Scheduler() {
    calls_.reserve(128);
    dueScratch_.reserve(128);
  }
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void Invoke(Component& owner, std::string_view name, std::function<void()> fn, double due, double interval);
  void CancelInvoke(const Component& owner, const std::string* name);
  bool IsInvoking(const Component& owner, const std::string& name) const;

  RoutineId Start(Component& owner, Routine routine, const Time& time, int phase);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t routineCount() const { return routines_.size(); }
  std::size_t invokeCount() const { return live_; }

  // Runs the delayed calls and routines that are due (the Routines phase).
  void RunDue(const Time& time);
  // Resumes routines waiting for the end of the frame.
  void RunEndOfFrame(const Time& time);
  void Clear();

 private:
  struct Call {
    Ref<Component> owner;
    std::string name;
    std::function<void()> fn;
    double due = 0;
    double interval = -1;  // < 0: once
    std::uint64_t seq = 0;
    bool cancelled = false;
  };
  struct Running {
    Ref<Component> owner;
    Routine::Handle root;
    std::unique_ptr<RoutineState> state;
    bool finished = false;
  };
  bool IsDue(const Running& r, const Time& time, bool endOfFrame) const;
  void Resume(Running& r, const Time& time, int phase);
  void Finish(Running& r);
  void Recycle(std::unique_ptr<Running> run);
  void Sweep();
  void DropSpentCalls();

  // The first live_ calls are pending; the rest are spent slots kept for their storage.
  std::vector<Call> calls_;
  std::size_t live_ = 0;
  std::vector<std::size_t> dueScratch_;
  std::vector<std::unique_ptr<Running>> routines_;
  std::vector<std::unique_ptr<Running>> spareRuns_;  // finished, kept for the next Start
  std::uint64_t nextSeq_ = 1;
  RoutineId nextId_ = 1;
};

}  // namespace engine
