/*
 * Drives a ThirdPersonController with queued gamepad sticks and checks walking, turning and camera
 * behaviour after fixed numbers of frames. The move stick sets both the walking direction and the
 * facing. The camera follows the look stick while the walker stands and swings toward the walking
 * direction while it moves. Expected values are per-second rates turned into frame counts at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "game/input/third_person_controller.h"
#include "game/motion/angle_math.h"

namespace {

using motion_math::DeltaAngle;

// Positive degrees turn +z toward +x, so Yaw(90) faces +x.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// The tests compare this through DeltaAngle, so a wrap at the full circle does not matter.
float YawOf(const engine::Transform& t) { return t.eulerAngles().y; }

// A walker at the origin and a camera five units behind it, sticks fed as a gamepad, 60 frames a second.
class ThirdPersonTest : public testing::Test {
 protected:
  ThirdPersonTest() : input(engine.AddSystem<engine::input::InputSystem>()), run(engine) {
    camera = &engine.CreateObject("Camera");
    camera->transform().SetPosition(kCameraOffset);
    player = &engine.CreateObject("Walker").AddComponent<ThirdPersonController>();
    player->cameraTransform = camera;
  }
  // Both sticks are queued on each call, so leaving out look also recentres a look stick held
  // earlier. The values stay in force for the frames that follow.
  void Sticks(glm::vec2 move, glm::vec2 look = {0, 0}) {
    input.QueueGamepadStick(true, move);
    input.QueueGamepadStick(false, look);
  }
  glm::vec3 Position() const { return player->transform().position(); }

  static constexpr glm::vec3 kCameraOffset{0, 2, -5};
  engine::Engine engine;
  engine::input::InputSystem& input;
  engine::HeadlessRunner run;
  engine::GameObject* camera = nullptr;
  ThirdPersonController* player = nullptr;
};

TEST_F(ThirdPersonTest, WalksAtFullSpeedAlongTheStickDirectionWhateverItsLength) {
  struct Case {
    glm::vec2 stick;
    glm::vec3 perSecond;
  };
  // The stick (0.3, 0.4) has length 0.5; normalised to (0.6, 0.8) and multiplied by 5 it gives (3,
  // 0, 4). The last case is so small that it counts as no input.
  for (const Case c : {Case{{0, 0.05f}, {0, 0, 5}}, Case{{-1, 0}, {-5, 0, 0}}, Case{{0.3f, 0.4f}, {3, 0, 4}},
                       Case{{0.000005f, 0}, {0, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.stick.x << ", " << c.stick.y);
    Sticks(c.stick);
    // The walker is not put back between cases, so each one measures its own displacement.
    const glm::vec3 before = Position();
    run.RunFrames(60);
    EXPECT_NEAR(glm::length(Position() - before - c.perSecond), 0.0f, 1e-3f);
  }
}

TEST_F(ThirdPersonTest, TurnsTowardTheWalkingDirectionTheShorterWayAndNeverPastIt) {
  struct Case {
    float startYaw;
    glm::vec2 stick;
    float targetYaw;
  };
  // A heading of yaw y is the stick (sin y, cos y). From 170 to -170 the short way is 20 degrees
  // across the half turn, not 340 back.
  const float s = std::sin(glm::radians(-170.0f)), c = std::cos(glm::radians(-170.0f));
  for (const Case k : {Case{0, {-1, 0}, -90}, Case{170, {s, c}, -170}}) {
    SCOPED_TRACE(k.targetYaw);
    player->transform().SetRotation(Yaw(k.startYaw));
    // The smoothing speed carries over between frames; left from the previous case it would
    // distort this turn.
    player->turnSmoothVelocity = 0.0f;
    Sticks(k.stick);
    // Signed, -90 and then +20, so the fraction done grows from 0 to 1 in both cases and a turn
    // the wrong way shows as negative.
    const float turn = DeltaAngle(k.startYaw, k.targetYaw);
    for (int frame = 1; frame <= 60; ++frame) {
      run.Step();
      const float done = DeltaAngle(k.startYaw, YawOf(player->transform())) / turn;
      ASSERT_GE(done, 0.0f) << "frame " << frame;
      ASSERT_LE(done, 1.0f + 1e-5f) << "frame " << frame;
      // Critically damped with 0.1 s: 1 − 3/e² of the turn after 0.1 s, all but 2 % after 0.3 s.
      if (frame == 6) { EXPECT_NEAR(done, 1.0f - 3.0f * std::exp(-2.0f), 0.03f); }
      if (frame == 18) { EXPECT_GT(done, 0.98f); }
    }
    EXPECT_NEAR(DeltaAngle(YawOf(player->transform()), k.targetYaw), 0.0f, 0.01f);
    EXPECT_EQ(player->transform().eulerAngles().x, 0.0f);
    EXPECT_EQ(player->transform().eulerAngles().z, 0.0f);
  }
}

TEST_F(ThirdPersonTest, StandingTheLookStickTurnsTheCameraAroundTheWalker) {
  // Away from the origin, an orbit around the walker differs from one around the world's centre.
  player->transform().SetPosition({1, 0, 1});
  camera->transform().SetPositionAndRotation(glm::vec3(1, 0, 1) + kCameraOffset,
                                             Yaw(0) * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  const glm::vec3 forward = camera->transform().forward();
  Sticks({0, 0}, {1, 0});
  run.RunFrames(60);  // 5 degrees a second at full stick
  const glm::quat turn = Yaw(5);
  // After 5 degrees the offset (0, 2, -5) becomes about (-0.44, 2, -4.98): height and distance are
  // kept.
  EXPECT_NEAR(glm::length(camera->transform().position() - (glm::vec3(1, 0, 1) + turn * kCameraOffset)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(camera->transform().forward() - turn * forward), 0.0f, 1e-4f);
  EXPECT_EQ(Position(), glm::vec3(1, 0, 1));
}

TEST_F(ThirdPersonTest, WalkingTheCameraSwingsTowardTheWayAndIgnoresTheLookStick) {
  camera->transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  Sticks({1, 0}, {1, 0});
  run.Step();
  const glm::vec3 f = camera->transform().forward();
  // One frame swings it 5/60 of the way from (pitch 20, yaw 0) to (level, yaw 90).
  const glm::quat from = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
  // The angle of the relative rotation measures how far the camera has turned from its start,
  // whatever the axis.
  const float angle = glm::angle(glm::inverse(from) * camera->transform().rotation());
  // The whole way is about 91.7 degrees, so the first frame covers about 7.6.
  EXPECT_NEAR(angle, glm::angle(glm::inverse(from) * Yaw(90)) * 5.0f / 60.0f, 1e-4f);
  EXPECT_GT(f.x, 0.0f);
  run.RunFrames(179);
  EXPECT_NEAR(glm::length(camera->transform().forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
  EXPECT_EQ(camera->transform().position(), kCameraOffset) << "only turned, never carried along";
}

TEST_F(ThirdPersonTest, InputIsOnOnlyWhileEnabledAndAMissingCameraStopsOnlyTheCameraStep) {
  ASSERT_TRUE(player->moveAction);
  EXPECT_TRUE(player->moveAction->enabled());
  player->SetEnabled(false);
  EXPECT_FALSE(player->moveAction->enabled());
  EXPECT_FALSE(player->lookAction->enabled());
  player->SetEnabled(true);
  EXPECT_TRUE(player->lookAction->enabled());

  engine::LogCapture log;
  player->cameraTransform = nullptr;
  Sticks({1, 0});
  run.RunFrames(6);
  // Six frames at 5 units a second are 0.5 units, so walking does not need the camera.
  EXPECT_NEAR(Position().x, 0.5f, 1e-4f);
  EXPECT_GT(DeltaAngle(0.0f, YawOf(player->transform())), 40.0f) << "turned toward +x all the same";
  EXPECT_TRUE(log.Contains("cameraTransform"));
}

}  // namespace
