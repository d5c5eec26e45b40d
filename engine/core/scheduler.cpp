/*
 * Keeps delayed calls and coroutine routines and advances both against the clocks passed in.
 * RunDue fires the due calls in order and then resumes the due routines; RunEndOfFrame resumes
 * only routines waiting for the end of the frame. Cancelling and stopping just set a flag, and
 * DropSpentCalls and Sweep remove the flagged entries after the loops, so a callback can schedule,
 * cancel or stop while the lists are being walked.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/frame_order.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;  // game clocks are sums of float frame times
constexpr int kEndOfFramePhase = static_cast<int>(FramePhase::EndOfFrame);
constexpr std::size_t kSpareRuns = 32;
}  // namespace

void Scheduler::Invoke(Component& owner, std::string_view name, std::function<void()> fn, double due,
                       double interval) {
  // A spent slot keeps its name's storage: a delayed call made on an event allocates nothing once warm.
  if (live_ == calls_.size()) calls_.emplace_back();
  Call& c = calls_[live_++];
  c.owner.Reset(&owner);
  c.name.assign(name);
  c.fn = std::move(fn);
  c.due = due;
  c.interval = interval;
  // A fresh number per call breaks ties in due time and lets RunDue tell whether a slot still
  // holds the call it started.
  c.seq = nextSeq_++;
  c.cancelled = false;
}

// A null name cancels every call of the owner.
void Scheduler::CancelInvoke(const Component& owner, const std::string* name) {
  for (std::size_t i = 0; i < live_; ++i)
    if (Call& c = calls_[i]; c.owner.raw() == &owner && (!name || c.name == *name)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
  for (std::size_t i = 0; i < live_; ++i)
    if (const Call& c = calls_[i]; !c.cancelled && c.owner.get() == &owner && c.name == name) return true;
  return false;
}

// Runs the routine at once up to its first suspension, so it may already have finished when the id
// comes back. An invalid routine gives 0, which is no routine's id because ids start at 1.
RoutineId Scheduler::Start(Component& owner, Routine routine, const Time& time, int phase) {
  if (!routine.valid()) return 0;
  std::unique_ptr<Running> run;
  if (spareRuns_.empty()) {
    run = std::make_unique<Running>();
    run->state = std::make_unique<RoutineState>();
  } else {
    run = std::move(spareRuns_.back());
    spareRuns_.pop_back();
    *run->state = RoutineState{};
    run->finished = false;
  }
  run->owner.Reset(&owner);
  run->state->id = nextId_++;
  run->root = routine.Release();
  run->root.promise().state = run->state.get();
  run->state->current = run->root;
  // Refers to the heap object, not the vector's element, so it holds when push_back or a Start
  // made inside Resume grows routines_.
  Running& ref = *run;
  const RoutineId id = ref.state->id;
  routines_.push_back(std::move(run));
  Resume(ref, time, phase);
  return id;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& r : routines_)
    if (r->state->id == id) r->finished = true;
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner.raw() == &owner) r->finished = true;
}

bool Scheduler::IsRunning(RoutineId id) const {
  for (auto& r : routines_)
    if (r->state->id == id) return !r->finished;
  return false;
}

bool Scheduler::IsDue(const Running& r, const Time& time, bool endOfFrame) const {
  const RoutineState& s = *r.state;
  // A wait begun in an earlier phase of this frame is due now, but one begun in this frame's own
  // end-of-frame pass is held for the next frame. Otherwise a routine started during the pass
  // could be due again at once.
  if (endOfFrame)
    return s.wait == WaitKind::EndOfFrame &&
           !(s.suspendedFrame == time.frameCount && s.suspendedPhase >= kEndOfFramePhase);
  // A routine suspended in frame 10 is due here in frame 11 at the earliest, even if it waits zero
  // seconds.
  if (s.wait == WaitKind::EndOfFrame || s.suspendedFrame >= time.frameCount) return false;
  switch (s.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return time.time + kEpsilon >= s.due;
    case WaitKind::RealSeconds: return time.realtimeSinceStartup + kEpsilon >= s.due;
    // A wait without a condition counts as met.
    case WaitKind::Until: return !s.until || s.until();
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void Scheduler::Resume(Running& r, const Time& time, int phase) {
  RoutineState& s = *r.state;
  // Reset before resuming, so a suspension that sets no wait of its own means the next frame and
  // old seconds are not reused.
  s.wait = WaitKind::NextFrame;
  s.seconds = 0.0;
  s.current.resume();
  // The error is rethrown here only to reach its message; the routine ends and the others go on.
  if (s.error) {
    try {
      std::rethrow_exception(s.error);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Routine of ") + (r.owner ? r.owner->gameObject().name() : "?") + ": " + e.what());
    } catch (...) {
      Log::Exception("Routine threw a non-standard exception");
    }
    r.finished = true;
    return;
  }
  if (r.root.done()) {
    r.finished = true;
    return;
  }
  s.suspendedFrame = time.frameCount;
  s.suspendedPhase = phase;
  // The delay becomes an absolute time on this frame's clock: 0.5 seconds asked for at time 2.0 is
  // due at 2.5.
  if (s.wait == WaitKind::ScaledSeconds) s.due = time.time + s.seconds;
  if (s.wait == WaitKind::RealSeconds) s.due = time.realtimeSinceStartup + s.seconds;
}

void Scheduler::RunDue(const Time& time) {
  // Delayed calls, earliest first, then in the order they were made.
  dueScratch_.clear();
  for (std::size_t i = 0; i < live_; ++i) {
    Call& c = calls_[i];
    // Calls whose owner is gone are flagged so that DropSpentCalls frees their slots below.
    if (!c.owner) c.cancelled = true;
    if (!c.cancelled && time.time + kEpsilon >= c.due) dueScratch_.push_back(i);
  }
  std::sort(dueScratch_.begin(), dueScratch_.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  // These indices were picked before any call ran, so a call made meanwhile waits for the next
  // RunDue. An earlier call may also have cancelled a later one or freed its owner, hence the
  // second check.
  for (std::size_t idx : dueScratch_) {
    // Moved out, not copied (a copy may allocate): the call may schedule more calls and move the vector.
    if (calls_[idx].cancelled || !calls_[idx].owner) continue;
    std::function<void()> fn = std::move(calls_[idx].fn);
    const bool repeats = calls_[idx].interval >= 0;
    const auto seq = calls_[idx].seq;
    // Steps from the old due time, not from now, so the rate does not drift: a 0.1 second repeat
    // due at 1.0 but run at 1.03 is next due at 1.1. The minimum step keeps a zero interval moving
    // forward.
    if (repeats)
      calls_[idx].due += std::max(calls_[idx].interval, 1e-4);
    else
      calls_[idx].cancelled = true;
    try {
      fn();
    } catch (const std::exception& e) {
      // The call may have cleared the list, so the name is read only if the slot still holds the
      // same call.
      const bool same = idx < live_ && calls_[idx].seq == seq;
      Log::Exception(std::string("Delayed call \"") + (same ? calls_[idx].name : std::string("?")) + "\": " + e.what());
    }
    // The list is only appended to while calls run, unless the call cleared it.
    if (repeats && idx < live_ && calls_[idx].seq == seq) calls_[idx].fn = std::move(fn);
  }
  DropSpentCalls();

  // Routines started during this loop were already resumed once by Start and wait for the next
  // pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Running& r = *routines_[i];
    if (r.finished) continue;
    // An inactive or disabled owner ends its routines for good; they are not paused.
    if (!r.owner || !r.owner->isActiveAndEnabled()) {
      r.finished = true;
      continue;
    }
    if (IsDue(r, time, false)) Resume(r, time, static_cast<int>(FramePhase::Routines));
  }
  Sweep();
}

// Only a missing owner ends a routine here. One whose owner is merely inactive still runs, and
// ends at the next RunDue if that has not changed.
void Scheduler::RunEndOfFrame(const Time& time) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Running& r = *routines_[i];
    if (r.finished || !r.owner) {
      r.finished = true;
      continue;
    }
    if (IsDue(r, time, true)) Resume(r, time, kEndOfFramePhase);
  }
  Sweep();
}

void Scheduler::DropSpentCalls() {
  // Swapped, not moved: the spent slots at the back keep their names' storage.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_; ++i) {
    if (calls_[i].cancelled) continue;
    // With A, cancelled B and C, this swaps C into slot 1 and B into slot 2, leaving two live
    // calls in their old order.
    if (kept != i) std::swap(calls_[kept], calls_[i]);
    ++kept;
  }
  for (std::size_t i = kept; i < live_; ++i) {
    calls_[i].owner.Reset();
    calls_[i].fn = nullptr;  // what it captured goes now, as when the call was erased
  }
  live_ = kept;
}

// Clearing the handle after destroying the coroutine keeps a second call from destroying it again.
void Scheduler::Finish(Running& r) {
  if (r.root) r.root.destroy();
  r.root = {};
}

void Scheduler::Sweep() {
  // By hand, keeping order and allocating nothing: this runs every frame.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i]->finished) {
      Finish(*routines_[i]);
      Recycle(std::move(routines_[i]));
      continue;
    }
    if (kept != i) routines_[kept] = std::move(routines_[i]);
    ++kept;
  }
  // The entries past kept are null by now, each having been recycled or moved forward.
  routines_.resize(kept);
}

void Scheduler::Recycle(std::unique_ptr<Running> run) {
  run->owner.Reset();
  run->state->until = nullptr;  // what a wait captured goes now
  run->state->error = nullptr;
  // Past the limit the record is simply freed when run goes out of scope.
  if (spareRuns_.size() < kSpareRuns) spareRuns_.push_back(std::move(run));
}

void Scheduler::Clear() {
  for (auto& r : routines_) Finish(*r);
  routines_.clear();
  calls_.clear();
  live_ = 0;
}

Scheduler::~Scheduler() { Clear(); }

}  // namespace engine
