/*
 * Runs coroutines and delayed calls on a component and checks the frame in which they resume.
 * StartRoutine runs a routine up to its first wait, and later frames carry it on once that wait is
 * over. The Waiter logs each stage it reaches, so its log together with the scheduler's count
 * shows what has finished and what is still pending.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"

using engine::Engine;

namespace {

struct Waiter : engine::Component {
  std::vector<std::string> log;
  engine::Routine Scaled(double s) {
    co_await engine::WaitForSeconds(s);
    log.push_back("scaled");
  }
  engine::Routine Real(double s) {
    co_await engine::WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  engine::Routine Child() {
    log.push_back("child-start");
    co_await engine::NextFrame();
    log.push_back("child-end");
  }
  engine::Routine Parent() {
    // Awaiting another routine suspends this one until the child has ended.
    co_await Child();
    log.push_back("parent-after-child");
  }
  engine::Routine Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("routine failed");
  }
};

}  // namespace

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Scaled(0.5));
  w.StartRoutine(w.Real(0.5));
  e.time.timeScale = 0.0f;
  engine::HeadlessRunner run(e, 0.1f);
  // Six frames of 0.1 s take real time past 0.5 s, while scaled time stays at zero.
  run.RunFrames(6);
  EXPECT_EQ(w.log, (std::vector<std::string>{"real"}));
  e.time.timeScale = 1.0f;
  // Scaled time reaches 0.4 s here, short of the 0.5 s wait; the one further frame completes it.
  run.RunFrames(4);
  EXPECT_TRUE(w.log.empty() || w.log.back() != "scaled");
  run.RunFrames(1);
  EXPECT_EQ(w.log, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Routines, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Scaled(0.25));
  engine::HeadlessRunner run(e, 1.0f / 60);
  // 14/60 s is 0.233 s, still under 0.25 s.
  run.RunFrames(14);
  EXPECT_TRUE(w.log.empty());
  run.RunFrames(1);  // 15 frames of 1/60 s = 0.25 s
  EXPECT_EQ(w.log.size(), 1u);
}

TEST(Routines, NestedRoutineRunsInsideItsParent) {
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Parent());
  EXPECT_EQ(w.log, (std::vector<std::string>{"child-start"}));
  e.Step(0.02f);
  // The parent goes on in the same frame in which its child ends, with no extra frame between
  // them.
  EXPECT_EQ(w.log, (std::vector<std::string>{"child-start", "child-end", "parent-after-child"}));
}

TEST(Routines, StopWhenTheOwnerIsDisabledAndLogExceptions) {
  engine::LogCapture log;
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Scaled(0.05));
  w.SetEnabled(false);
  // 0.2 s pass, well beyond the 0.05 s wait, so a routine that had merely been left running would
  // have logged by now.
  for (int i = 0; i < 10; ++i) e.Step(0.02f);
  EXPECT_TRUE(w.log.empty());
  EXPECT_EQ(w.StartRoutine(w.Scaled(0.0)), 0u);  // refused while disabled
  w.SetEnabled(true);
  w.StartRoutine(w.Throws());
  e.Step(0.02f);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "routine failed"));
  // Neither the routine stopped by disabling nor the one that threw stays in the scheduler.
  EXPECT_EQ(e.scheduler().routineCount(), 0u);
}

TEST(Routines, InvokeRepeatingAndCancel) {
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  int n = 0;
  w.InvokeRepeating(
      "tick", [&] { ++n; }, 0.1f, 0.1f);
  engine::HeadlessRunner run(e, 0.05f);
  run.RunFrames(10);  // 0.5 s: calls at 0.1 .. 0.5
  // With 0.05 s frames the calls fall on frames 2, 4, 6, 8 and 10.
  EXPECT_EQ(n, 5);
  EXPECT_TRUE(w.IsInvoking("tick"));
  w.CancelInvoke("tick");
  run.RunFrames(10);
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(w.IsInvoking("tick"));
}

TEST(Routines, OneEndingWhileLaterOnesRunLeavesThemRunning) {
  Engine e;
  auto& w = e.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Scaled(0.02));
  w.StartRoutine(w.Scaled(0.1));
  w.StartRoutine(w.Real(0.1));
  engine::HeadlessRunner run(e, 0.02f);
  // The first wait is over after one frame of 0.02 s; the other two need 0.1 s and must survive
  // its removal.
  run.RunFrames(2);
  EXPECT_EQ(w.log, (std::vector<std::string>{"scaled"}));
  EXPECT_EQ(e.scheduler().routineCount(), 2u);
  // Seven frames in all make 0.14 s, past both remaining waits.
  run.RunFrames(5);
  EXPECT_EQ(w.log.size(), 3u);
  EXPECT_EQ(e.scheduler().routineCount(), 0u);
}
