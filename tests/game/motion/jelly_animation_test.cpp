/*
 * Plays a list of scale keys on an object and checks the path between keys, the exact value at
 * each key and the clean-up at the end. Each key is approached from the scale the object had when
 * that key began, so the starting scale matters only for the first one. Most expectations count
 * frames, and a step added in between shifts those after it.
 */
#include "game/motion/jelly_animation.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

struct JellyTest : MotionTest {
  engine::GameObject* obj = nullptr;
  JellyAnimation* jelly = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    obj = &e.CreateObject("Log");
    jelly = &obj->AddComponent<JellyAnimation>();
  }
  glm::vec3 Scale() const { return obj->transform().localScale(); }
};

// At 60 frames a second each key takes ceil(60 / 7.25) = 9 frames (the counter restarts at 0 after a key).
constexpr int kFramesPerKey = 9;

}  // namespace

TEST_F(JellyTest, FromScaleTwoShrinksTowardTheFirstKeyAndEndsAtOne) {
  obj->transform().SetLocalScale(glm::vec3(2.0f));
  int done = 0;
  // The component is gone by the end of the test, so this reference is asked whether it still
  // exists instead of using the plain pointer.
  engine::Ref<JellyAnimation> ref(jelly);
  jelly->StartJelly([&] { ++done; });

  run.Step();
  // The share of the way after one frame, about 0.121, so x goes from 2 to about 1.897 and y to
  // about 1.831.
  const float c = (1.0f / 60.0f) * JellyAnimation::SPEED;
  EXPECT_NEAR(Scale().x, 2.0f + (1.15f - 2.0f) * c, 1e-5f);
  EXPECT_NEAR(Scale().y, 2.0f + (0.6f - 2.0f) * c, 1e-5f);

  // One frame less, because the single step above already belongs to the first key.
  run.RunFrames(kFramesPerKey - 1);
  EXPECT_EQ(Scale(), glm::vec3(1.15f, 0.6f, 1.15f)) << "a finished key is set exactly";
  EXPECT_EQ(jelly->currIndex, 1);

  // Now 36 frames have run and four keys are finished. The action still waits for the fifth.
  run.RunFrames(3 * kFramesPerKey);
  EXPECT_EQ(Scale(), glm::vec3(0.95f, 1.05f, 0.95f));
  EXPECT_EQ(done, 0);
  // Stops at frame 44, one short of the end, to show that the action does not come early.
  run.RunFrames(kFramesPerKey - 1);
  EXPECT_EQ(done, 0);
  run.Step();  // 45 frames, about 0.69 s
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Scale(), glm::vec3(1.0f));
  EXPECT_EQ(um->len, 0);
  EXPECT_FALSE(ref) << "the component removes itself";
  EXPECT_EQ(obj->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(JellyTest, SecondStartWhileRunningRegistersOnceAndKeepsItsPlace) {
  jelly->StartJelly();
  run.RunFrames(3);
  jelly->StartJelly();
  EXPECT_EQ(um->len, 1);
  EXPECT_EQ(jelly->currIndex, 0);
  EXPECT_GT(jelly->counter, 0.0f) << "only the key's start scale is taken again";
}

TEST_F(JellyTest, DesignerKeysAndAnEmptyListIsRefused) {
  jelly->jellyScaleArray = {{2, 2, 2}, {3, 1, 3}};
  jelly->StartJelly();
  // Two keys of nine frames each: the length follows the list and is not fixed at five keys.
  run.RunFrames(2 * kFramesPerKey);
  EXPECT_EQ(Scale(), glm::vec3(3, 1, 3));
  EXPECT_EQ(um->len, 0);

  auto& other = e.CreateObject("Empty").AddComponent<JellyAnimation>();
  other.jellyScaleArray.clear();
  engine::LogCapture log;
  other.StartJelly();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "jellyScaleArray"));
  // A refused start leaves nothing registered, so the step below has no empty list to index into.
  EXPECT_EQ(um->len, 0);
  run.Step();
}
