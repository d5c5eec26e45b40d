#include <gtest/gtest.h>

#include "tests/game/run/run_fixture.h"

namespace {

constexpr float kFrameDt = 1.0f / 60.0f;

// The camera eases by clamp01(speed × dt) of the gap to target + offset each frame.
class CameraFollowTest : public runtest::RunScene {
 protected:
  CameraFollowTest() {
    target = &engine.CreateObject("Followed");
    target->transform().SetPosition({1.0f, 0.0f, 5.0f});
  }
  glm::vec3 CameraPosition() const { return follow->transform().position(); }

  engine::GameObject* target = nullptr;
  CameraFollowTarget* follow = nullptr;
};

TEST_F(CameraFollowTest, AtItsPointTheCameraStaysAndItNeverTurns) {
  follow = &MainCamera(target, {0.0f, 8.0f, -10.0f}, 4.5f);
  follow->transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
  const glm::quat facing = follow->transform().rotation();
  Frames(30);
  EXPECT_EQ(CameraPosition(), glm::vec3(1.0f, 8.0f, -5.0f));
  target->transform().SetPosition({4.0f, 0.0f, 20.0f});
  Frames(30);
  EXPECT_EQ(follow->transform().rotation(), facing);
}

TEST_F(CameraFollowTest, EachFrameClosesSpeedTimesTheFrameOfTheGap) {
  follow = &MainCamera(target, {0.0f, 8.0f, -10.0f}, 4.5f);
  follow->SetOffsetAndSpeed({0.0f, 12.0f, -14.0f}, 4.5f);
  const glm::vec3 goal(1.0f, 12.0f, -9.0f);
  glm::vec3 expected = CameraPosition();
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    expected += (goal - expected) * (4.5f * kFrameDt);  // 7.5 % a frame: a glide, not a jump
    ASSERT_NEAR(CameraPosition().y, expected.y, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(CameraPosition().z, expected.z, 1e-4f) << "frame " << frame;
  }
  EXPECT_LT(CameraPosition().y, 12.0f - 0.5f);  // a third of a second in, still well short
  follow->SetSpeed(15);
  EXPECT_FLOAT_EQ(follow->speed, 15.0f);
  const glm::vec3 before = CameraPosition();
  Frames(1);
  EXPECT_NEAR(CameraPosition().y, before.y + (12.0f - before.y) * 0.25f, 1e-4f);
}

TEST_F(CameraFollowTest, ZeroAndNegativeSpeedsFreezeAndALongFrameSnaps) {
  follow = &MainCamera(target, {0.0f, 8.0f, -10.0f}, 0.0f);
  target->transform().SetPosition({3.0f, 0.0f, 9.0f});
  Frames(10);
  EXPECT_EQ(CameraPosition(), glm::vec3(1.0f, 8.0f, -5.0f));
  follow->SetTarget(target, -2.0f);
  Frames(10);
  EXPECT_EQ(CameraPosition(), glm::vec3(1.0f, 8.0f, -5.0f));

  follow->speed = 4.0f;
  runner.SetFrameSeconds(0.25f);
  Frames(1);
  EXPECT_EQ(CameraPosition(), glm::vec3(3.0f, 8.0f, -1.0f));
}

TEST_F(CameraFollowTest, SetTargetSwitchesWhatIsFollowed) {
  follow = &MainCamera(target, {0.0f, 2.0f, 0.0f}, 60.0f);  // speed × dt = 1: lands each frame
  auto& other = engine.CreateObject("Other");
  other.transform().SetPosition({-6.0f, 1.0f, 2.0f});
  follow->SetTarget(&other);
  Frames(1);
  EXPECT_EQ(CameraPosition(), glm::vec3(-6.0f, 3.0f, 2.0f));
}

// The camera registered at scene start runs before the character, which registers at run start: it
// lands on where the character was at the end of the previous frame.
TEST_F(CameraFollowTest, TheCameraFollowsTheRunOneFrameBehind) {
  follow = &MainCamera(character, {0.0f, 8.0f, -10.0f}, 60.0f);
  movement->StartGame();
  for (int frame = 0; frame < 10; ++frame) {
    const float previousZ = character->transform().position().z;
    Frames(1);
    ASSERT_NEAR(CameraPosition().z, previousZ - 10.0f, 1e-4f);
    ASSERT_NEAR(character->transform().position().z, previousZ + 6.0f * kFrameDt, 1e-4f);
  }
}

}  // namespace
