/*
 * Pins down when destroyed objects and components really go, and what goes with them. Destroy only
 * marks its target; a later Step carries it out, after which Ref handles read as empty and pending
 * calls and routines are dropped. Journals kept by Probe components show the order of the
 * callbacks.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/probe.h"

using engine::Engine;
using engine::Ref;

TEST(Destroy, TakesEffectAfterTheFrameAndHandlesReadAsGone) {
  std::vector<std::string> j;
  Engine e;
  auto& g = e.CreateObject("g");
  auto& child = g.CreateChild("child");
  Ref<engine::GameObject> handle(&g);
  Ref<test::Probe> probe(&child.AddComponent<test::Probe>(&j));
  e.Step(0.02f);
  engine::Destroy(&g);
  EXPECT_TRUE(handle);  // still usable for the rest of the frame
  EXPECT_TRUE(g.IsDestroyPending());
  e.Step(0.02f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe);
  EXPECT_EQ(j.back(), "OnDestroy");
  EXPECT_EQ(e.activeScene().rootObjects().size(), 0u);
}

TEST(Destroy, ComponentAloneLeavesItsObject) {
  std::vector<std::string> j;
  Engine e;
  auto& g = e.CreateObject("g");
  auto& p = g.AddComponent<test::Probe>(&j);
  // Called before the first Step, yet the component still gets a full frame, from Start to
  // LateUpdate, before it is removed.
  engine::Destroy(&p);
  e.Step(0.02f);
  EXPECT_EQ(g.GetComponent<test::Probe>(), nullptr);
  EXPECT_EQ(j,
            (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST(Destroy, DelayedDestroyWaitsScaledTime) {
  Engine e;
  auto& g = e.CreateObject("g");
  Ref<engine::GameObject> h(&g);
  engine::Destroy(&g, 0.5f);
  // 24 steps of 0.02 s make 0.48, short of the 0.5 s delay; the 25th reaches it.
  for (int i = 0; i < 24; ++i) e.Step(0.02f);
  EXPECT_TRUE(h);
  e.Step(0.02f);
  EXPECT_FALSE(h);
}

struct Counting : engine::Component {
  int* calls;
  explicit Counting(int* c) : calls(c) {}
  // Runs in the first Step. Both the call and the routine wait 0.1 s, so they are still pending
  // when the object is destroyed.
  void Start() override {
    Invoke(
        "tick", [this] { ++*calls; }, 0.1f);
    StartRoutine(Later());
  }
  engine::Routine Later() {
    co_await engine::WaitForSeconds(0.1);
    ++*calls;
  }
};

TEST(Destroy, DelayedCallsAndRoutinesOfADestroyedComponentNeverRun) {
  int calls = 0;
  Engine e;
  auto& g = e.CreateObject("g");
  g.AddComponent<Counting>(&calls);
  e.Step(0.02f);
  engine::Destroy(&g);
  for (int i = 0; i < 20; ++i) e.Step(0.02f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(e.scheduler().routineCount(), 0u);
  EXPECT_EQ(e.scheduler().invokeCount(), 0u);
}

TEST(Destroy, DestroyFromOnDestroyAndHandlesToInterfaces) {
  struct IMark {
    virtual ~IMark() = default;
  };
  struct Chain : engine::Component, IMark {
    engine::GameObject* next = nullptr;
    // Runs while a is being torn down, so b is marked during the removal itself and must still go
    // in the same Step.
    void OnDestroy() override { engine::Destroy(next); }
  };
  Engine e;
  auto& a = e.CreateObject("a");
  auto& b = e.CreateObject("b");
  a.AddComponent<Chain>().next = &b;
  // IMark is not a Component, yet the handle must notice when the component behind it is gone.
  Ref<IMark> mark(a.GetComponent<IMark>());
  Ref<engine::GameObject> hb(&b);
  engine::Destroy(&a);
  e.Step(0.02f);
  EXPECT_FALSE(mark);
  EXPECT_FALSE(hb);
}
