/*
 * Checks a component that changes an object's scale evenly from one value to another in a third of
 * a second, then runs an action and may destroy itself or its object. A start registers it with
 * the update dispatcher, each step moves the scale, and the last step unregisters it before the
 * action is called. That order lets the action start the same component again.
 */
#include "game/motion/linear_scale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/game/motion/motion_fixture.h"

namespace {

// Frames of 1/12 s advance the scale time by exactly 0.25: four frames make the third of a second.
struct LinearScaleTest : MotionTest {
  engine::GameObject* obj = nullptr;
  LinearScale* ls = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    run.SetFrameSeconds(1.0f / 12.0f);
    obj = &e.CreateObject("CostDisplay");
    ls = &obj->AddComponent<LinearScale>();
  }
  // Reads x alone because the scaling is uniform. Tests that care about all three axes compare the
  // whole vector.
  float Scale() const { return obj->transform().localScale().x; }
};

}  // namespace

TEST_F(LinearScaleTest, ShrinksLinearlyInAThirdOfASecondThenRunsTheActionUnregistered) {
  int calls = 0;
  // Starts as true so that an action that never ran could not pass the check below.
  bool registeredDuringAction = true;
  ls->StartScale(1, 0, ScaleEndAction::None, [&] {
    ++calls;
    registeredDuringAction = Registered(ls);
  });
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    run.Step();
    seen.push_back(Scale());
  }
  // Exact comparison works because the steps are quarters, which floats hold without rounding.
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(obj->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(registeredDuringAction);
  // The extra frames show that a finished run neither repeats its action nor touches the scale
  // again.
  run.RunFrames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Registered(ls));
  EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(LinearScaleTest, ActionRestartsTheSameComponentToRegrow) {
  // The backpack's chain: shrink away, then regrow from the completion action, then a last action.
  auto stages = std::make_shared<std::vector<std::string>>();
  // The restart replaces the stored action while this very one is running. The component therefore
  // has to keep the running one alive until it returns, or `stages` would be gone before "A" is
  // added.
  ls->StartScale(1, 0, ScaleEndAction::None, [this, stages] {
    ls->StartScale(0, 1, ScaleEndAction::None, [stages] { stages->push_back("B"); });
    stages->push_back("A");  // the captures are still alive after the restart replaced the action
  });
  run.RunFrames(4);
  EXPECT_EQ(Scale(), 0.0f);
  EXPECT_EQ(*stages, (std::vector<std::string>{"A"}));
  // The new registration made inside the action has to survive the end of the first run.
  // Unregistering after the call would undo it.
  EXPECT_TRUE(Registered(ls));
  run.RunFrames(3);
  EXPECT_EQ(Scale(), 0.75f);
  run.Step();  // two thirds of a second in all
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_EQ(*stages, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(Registered(ls));
  EXPECT_EQ(obj->GetComponent<LinearScale>(), ls);
}

TEST_F(LinearScaleTest, OneLongFrameEndsExactlyAtTheEndScale) {
  run.SetFrameSeconds(0.5f);  // the engine slows it to its longest step, a third of a second
  ls->StartScale(0.3f, 0.7f, ScaleEndAction::None);
  run.Step();
  // 0.3 and 0.7 are not exact in binary, so the end value has to be set outright rather than
  // reached by adding up.
  EXPECT_EQ(obj->transform().localScale(), glm::vec3(0.7f));
  EXPECT_FALSE(Registered(ls));
}

TEST_F(LinearScaleTest, CompletionBehaviours) {
  struct Case {
    ScaleEndAction behaviour;
    bool objectStays, componentStays;
  };
  for (const Case c :
       {Case{ScaleEndAction::DestroyGameObject, false, false}, Case{ScaleEndAction::DestroyComponent, true, false},
        Case{ScaleEndAction::None, true, true}}) {
    // A new object for each case, since one of them destroys it.
    engine::GameObject& o = e.CreateObject("Box");
    auto& scale = o.AddComponent<LinearScale>();
    // These references can tell whether their target still exists. The plain `o` and `scale` may
    // be used after the run only if the component stays.
    engine::Ref<engine::GameObject> objRef(&o);
    engine::Ref<LinearScale> scaleRef(&scale);
    float scaleSeenByAction = -1;
    scale.StartScale(1, 2, c.behaviour, [&] { scaleSeenByAction = o.transform().localScale().x; });
    run.RunFrames(4);
    EXPECT_EQ(scaleSeenByAction, 2.0f) << "the action ran before anything was destroyed";
    EXPECT_EQ(bool(objRef), c.objectStays) << int(c.behaviour);
    EXPECT_EQ(bool(scaleRef), c.componentStays) << int(c.behaviour);
    if (c.componentStays) {
      EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
      // A finished component that stays can be started again, here without an action.
      scale.StartScale(2, 1, ScaleEndAction::None);
      run.RunFrames(4);
      EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
    }
  }
}

TEST_F(LinearScaleTest, RestartWhileRunningRegistersOnceAndResetsTheTime) {
  ls->StartScale(1, 0, ScaleEndAction::None);
  run.RunFrames(2);
  ls->StartScale(1, 0, ScaleEndAction::None);
  EXPECT_EQ(um->len, 1);
  EXPECT_EQ(ls->timeElapsed, 0.0f);
  run.Step();
  // One frame after the restart gives 0.75. Keeping the old time would give 0.25, and being
  // registered twice would give 0.5.
  EXPECT_EQ(Scale(), 0.75f);
}

TEST_F(LinearScaleTest, StandsStillWhileTheDispatcherIsOff) {
  ls->StartScale(1, 0, ScaleEndAction::None);
  run.Step();
  um->Disable();
  run.RunFrames(10);
  EXPECT_EQ(Scale(), 0.75f);
  um->Enable();
  run.Step();
  // The ten frames spent switched off are not caught up: the scale goes on from 0.75 to 0.5
  // instead of jumping to the end.
  EXPECT_EQ(Scale(), 0.5f);
}
