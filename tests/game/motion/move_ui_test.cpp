/*
 * Checks the components that slide a UI rectangle to its goal within a second, one chasing another
 * rectangle and one a fixed vector. The fixture builds a panel holding a box and a goal; the tests
 * start a slide, step quarter-second frames and compare anchored positions. The dispatcher's len
 * shows whether a slide is still registered.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "game/core/singleton.h"
#include "game/motion/move_ui_to_target.h"
#include "game/motion/move_ui_to_vector.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

// Frames of a quarter second: the counter goes 0.25, 0.5, 0.75, 1, 1.25.
struct MoveUiTest : MotionTest {
  engine::ui::RectTransform* panel = nullptr;
  engine::ui::RectTransform* box = nullptr;
  engine::ui::RectTransform* goal = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    run.SetFrameSeconds(0.25f);
    auto& root = e.CreateObject("Panel");
    panel = &engine::ui::RectOf(root);
    panel->SetSizeDelta({1080, 1920});
    box = &engine::ui::CreateUiObject(root, "WoodBox");
    goal = &engine::ui::CreateUiObject(root, "Goal");
    box->SetAnchoredPosition({0, 0});
    goal->SetAnchoredPosition({100, -200});
  }
  void ExpectAt(glm::vec2 p, const char* when) {
    EXPECT_NEAR(box->anchoredPosition().x, p.x, 1e-3f) << when;
    EXPECT_NEAR(box->anchoredPosition().y, p.y, 1e-3f) << when;
  }
};

}  // namespace

TEST_F(MoveUiTest, ToTargetEasesOutLandsAtOneSecondAndLeavesASecondLater) {
  auto& move = box->gameObject().AddComponent<MoveUIToTarget>();
  engine::Ref<MoveUIToTarget> ref(&move);
  move.target = goal;
  move.MoveToTarget();
  // MoveToTarget fills ownRect from the component's own object, as nothing here assigns it.
  EXPECT_EQ(move.ownRect.get(), box);

  // Each frame covers the counter's share of what is left: 25, then 25 + 75 * 0.5, then + 37.5 * 0.75.
  run.Step();
  ExpectAt({25, -50}, "0.25 s");
  run.Step();
  ExpectAt({62.5f, -125}, "0.5 s");
  run.Step();
  ExpectAt({90.625f, -181.25f}, "0.75 s");
  run.Step();
  ExpectAt({100, -200}, "1 s");
  EXPECT_TRUE(move.isActiveAndEnabled());
  EXPECT_EQ(um->len, 1) << "a counter of exactly 1 does not end the slide";
  run.Step();
  // The counter is now 1.25, past 1, so the slide unregisters while the component stays for about
  // another second.
  EXPECT_EQ(um->len, 0);
  ExpectAt({100, -200}, "1.25 s");
  run.RunFrames(3);  // 2 s
  EXPECT_TRUE(ref);
  run.RunFrames(2);  // 2.5 s, past 1.25 + 1
  EXPECT_FALSE(ref);
  // Only the sliding component goes; the rectangle and its object must outlive it.
  EXPECT_NE(box->gameObject().GetComponent<engine::ui::RectTransform>(), nullptr);
}

TEST_F(MoveUiTest, ToTargetFollowsATargetThatMoves) {
  auto& move = box->gameObject().AddComponent<MoveUIToTarget>();
  move.MoveToTarget(goal);
  run.Step();
  // The target is read anew in each frame. At a counter of 1 the share is the whole remaining
  // distance, so the box lands on the new place even though its first step went toward the old
  // one.
  goal->SetAnchoredPosition({-100, 0});
  run.RunFrames(3);
  ExpectAt({-100, 0}, "1 s");
}

TEST_F(MoveUiTest, ToVectorUsesXAndYOfItsPosition) {
  auto& move = box->gameObject().AddComponent<MoveUIToVector>();
  move.targetPosition = {40, 80, 999};
  move.MoveToTarget();
  run.Step();
  ExpectAt({10, 20}, "0.25 s");
  run.RunFrames(3);
  ExpectAt({40, 80}, "1 s");
  EXPECT_EQ(box->transform().localPosition().z, 0.0f);
  run.Step();  // ends the first slide (a removal mid-pass would skip the next entry for a frame)

  auto& second = goal->gameObject().AddComponent<MoveUIToVector>();
  second.MoveToTarget(glm::vec3(-8, 4, 0));
  EXPECT_EQ(second.targetPosition, glm::vec3(-8, 4, 0));
  run.RunFrames(4);
  EXPECT_NEAR(goal->anchoredPosition().x, -8, 1e-3f);
  EXPECT_NEAR(goal->anchoredPosition().y, 4, 1e-3f);
}

TEST_F(MoveUiTest, MissingRectanglesStopTheOperation) {
  auto& move = box->gameObject().AddComponent<MoveUIToTarget>();
  EXPECT_THROW(move.MoveToTarget(), MissingReference);
  auto& plain = e.CreateObject("NoRect").AddComponent<MoveUIToVector>();
  EXPECT_THROW(plain.MoveToTarget(glm::vec3(1, 1, 0)), MissingReference);
  // Neither failed start may leave an entry in the dispatcher.
  EXPECT_EQ(um->len, 0);

  move.MoveToTarget(goal);
  run.Step();
  engine::Destroy(&goal->gameObject());
  // The destroyed goal goes at the end of this frame, so the slide first misses it in the next
  // one, where the log is captured.
  run.Step();
  engine::LogCapture log;
  run.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "target is gone"));
  EXPECT_EQ(um->len, 0);
}
