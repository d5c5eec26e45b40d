/*
 * Pushes gamepad look values into the input system, steps a headless engine and checks how
 * RotateToMouse2D turns its aim pivot. One test compares angle, pivot rotation and mirroring for
 * several stick directions; the other counts update events across frames.
 */
#include "game/input/rotate_to_mouse_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"

namespace {

// The aim pivot, the mirrored sprite and the crosshair, built before the component wakes.
class RotateToMouse2DTest : public testing::Test {
 protected:
  RotateToMouse2DTest() : input(engine.AddSystem<engine::input::InputSystem>()), run(engine) {
    engine.Instantiate([this] {
      aim = &engine.CreateObject("Aim");
      sprite = &engine.CreateObject("Sprite");
      cross = &engine.CreateObject("Crosshair");
      rotate = &engine.CreateObject("Shooter").AddComponent<RotateToMouse2D>();
      rotate->aimTrans = aim;
      rotate->playerSpr = sprite;
      rotate->crossHair = cross;
    });
  }
  // Must stay declared before input and run, which are both initialised from it.
  engine::Engine engine;
  engine::input::InputSystem& input;
  engine::HeadlessRunner run;
  engine::GameObject *aim = nullptr, *sprite = nullptr, *cross = nullptr;
  RotateToMouse2D* rotate = nullptr;
};

TEST_F(RotateToMouse2DTest, AimsAlongTheLookStickAndMirrorsToTheLeft) {
  EXPECT_FALSE(cross->activeSelf());
  struct Case {
    glm::vec2 look;
    float angle, side;
  };
  // Angles count from +x, so (-0.5, -0.5) gives -135 at half strength. Straight up and down keep
  // side 1.
  for (const Case c : {Case{{0, 1}, 90, 1}, Case{{-1, 0}, 180, -1}, Case{{1, 1}, 45, 1}, Case{{-0.5f, -0.5f}, -135, -1},
                       Case{{0, -1}, -90, 1}}) {
    SCOPED_TRACE(testing::Message() << c.look.x << ", " << c.look.y);
    input.QueueGamepadStick(false, c.look);
    run.Step();
    EXPECT_NEAR(rotate->Angle(), c.angle, 1e-4f);
    // Comparing the turned x axis with (cos, sin) avoids having to match quaternion signs.
    const glm::vec3 pointing = aim->transform().rotation() * glm::vec3(1, 0, 0);
    const float a = glm::radians(c.angle);
    EXPECT_NEAR(glm::length(pointing - glm::vec3(std::cos(a), std::sin(a), 0)), 0.0f, 1e-5f);
    EXPECT_EQ(sprite->transform().localScale(), glm::vec3(c.side, 1, 1));
    // The pivot flips in y, while the sprite flips in x.
    EXPECT_EQ(aim->transform().localScale(), glm::vec3(1, c.side, 1));
  }
}

TEST_F(RotateToMouse2DTest, RaisesItsUpdateEventEveryFrameForTheScenesListenersToo) {
  int calls = 0;
  rotate->updateEvent.AddListener([&] { ++calls; });
  // Queued once, the stick still holds for all three frames.
  input.QueueGamepadStick(false, {-1, 0});
  run.RunFrames(3);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(rotate->Angle(), 180.0f, 1e-4f);
}

}  // namespace
