#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/run/run_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The island after the bridge: a 10 × 10 slab of walkable ground (layer 13) around the character, the
// floating joystick on a 1080 × 1920 screen and the free walk started as the finish hands over to it.
class JoystickWalkTest : public runtest::RunScene {
 protected:
  JoystickWalkTest() {
    engine.screen.SetSize(1080, 1920);
    controller->center = {0.0f, 1.05f, 0.0f};  // feet at the origin, just clear of the ground
    character->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Ground({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f}, game::Layers::IslandGround);
    free = &AddFreeMovement(3.0f, 10.0f);
    joystick = free->joystick.get();
    graphic = joystick->joystickT.get();
    Frames(1);  // the free walk's start hides the joystick for the run
  }

  engine::GameObject& Ground(glm::vec3 top, glm::vec2 size, int layer) {
    auto& object = engine.CreateObject("Ground");
    object.SetLayer(layer);
    object.transform().SetPosition(top);
    object.AddComponent<engine::physics::GroundCollider>().size = size;
    return object;
  }
  // A finger as the window reports it: to the input devices (read at the next frame) and to the
  // interface's pointers (at once).
  void Down(glm::vec2 p) {
    input.QueueTouch(0, engine::input::TouchPhase::Began, p);
    events.PointerDown(p, 0);
  }
  void Drag(glm::vec2 p) {
    input.QueueTouch(0, engine::input::TouchPhase::Moved, p);
    events.PointerMove(p, 0);
  }
  void Up(glm::vec2 p) {
    input.QueueTouch(0, engine::input::TouchPhase::Ended, p);
    events.PointerUp(p, 0);
  }
  float Alpha() const { return joystick->canvasGroup->alpha; }
  glm::vec3 Position() const { return character->transform().position(); }

  FreePlayerMovement* free = nullptr;
  FloatingJoystick* joystick = nullptr;
  engine::GameObject* graphic = nullptr;
};

TEST_F(JoystickWalkTest, HiddenDuringTheRunShownWhenTheFreeWalkBegins) {
  EXPECT_FALSE(joystick->gameObject().activeSelf());
  EXPECT_FALSE(updates->updatables.IndexOf(free) >= 0);
  movement->StartFreeMovement();
  EXPECT_TRUE(joystick->gameObject().activeSelf());
  EXPECT_TRUE(updates->updatables.IndexOf(free) >= 0);
  EXPECT_TRUE(controller->enabled());
  EXPECT_EQ(FreePlayerMovement::Input, PlayerMovement::Input);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // invisible until touched
}

TEST_F(JoystickWalkTest, ShowsUnderTheFingerAndFadesOverASecondAfterRelease) {
  movement->StartFreeMovement();
  Frames(1);
  Down({300, 400});
  EXPECT_EQ(graphic->transform().position(), glm::vec3(300, 400, 0));
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Frames(5);
  Up({300, 400});
  Frames(30);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);

  // A new touch during the fade: full alpha at the new place, and the fade is over.
  Down({700, 1200});
  EXPECT_EQ(graphic->transform().position(), glm::vec3(700, 1200, 0));
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Up({700, 1200});
  Frames(59);
  EXPECT_GT(Alpha(), 0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Frames(10);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

// The graphic stays where the last touch left it while hidden; a touch there is still the joystick's.
TEST_F(JoystickWalkTest, ATouchOnTheHiddenGraphicStillShowsTheJoystick) {
  movement->StartFreeMovement();
  Frames(1);
  Down({300, 400});
  Up({300, 400});
  Frames(20);
  ASSERT_LT(Alpha(), 1.0f);
  Down({310, 405});  // on the knob
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(graphic->transform().position(), glm::vec3(310, 405, 0));
}

// Any push walks at full speed along the facing, which turns toward the stick.
TEST_F(JoystickWalkTest, ASlightPushTurnsTowardTheStickAndWalksAtFullSpeed) {
  movement->StartFreeMovement();
  Frames(1);
  Down({540, 600});
  Drag({560, 600});  // a fifth of the knob's range, to the right
  Frames(60);
  EXPECT_TRUE(free->isMoving);
  EXPECT_TRUE(animator->GetBool("Moving"));
  EXPECT_NEAR(character->transform().forward().x, 1.0f, 1e-3f);
  const glm::vec3 before = Position();
  Frames(10);
  const glm::vec3 step = Position() - before;
  EXPECT_NEAR(std::hypot(step.x, step.z), 3.0f * 10.0f * kDt, 1e-3f);
  EXPECT_FLOAT_EQ(Position().y, 0.0f);

  Up({560, 600});
  Frames(1);
  const glm::vec3 released = Position();
  Frames(10);
  EXPECT_FALSE(free->isMoving);
  EXPECT_FALSE(animator->GetBool("Moving"));
  EXPECT_EQ(Position(), released);
}

// Ground on another layer does not count: the walk stops where the probe half a unit ahead leaves
// the island's slab (x = 5), though the character keeps facing the stick.
TEST_F(JoystickWalkTest, TheIslandEdgeStopsTheWalk) {
  Ground({10.0f, 0.0f, 0.0f}, {10.0f, 10.0f}, game::Layers::Track);
  movement->StartFreeMovement();
  Frames(1);
  Down({540, 600});
  Drag({640, 600});
  Frames(5 * 60);
  // The last step was taken from where the probe still found ground (x + 0.5 ≤ 5).
  const glm::vec3 stopped = Position();
  EXPECT_GT(stopped.x, 4.5f - 1e-3f);
  EXPECT_LE(stopped.x, 4.5f + 3.0f * kDt + 1e-3f);
  EXPECT_TRUE(free->isMoving);
  EXPECT_NEAR(character->transform().forward().x, 1.0f, 1e-4f);
  Frames(60);
  EXPECT_EQ(Position(), stopped);
}

TEST_F(JoystickWalkTest, TheCharacterIsKeptAtGroundLevel) {
  movement->StartFreeMovement();
  character->transform().SetPosition({1.0f, 0.7f, 2.0f});
  Frames(1);
  EXPECT_EQ(Position(), glm::vec3(1.0f, 0.0f, 2.0f));
}

TEST_F(JoystickWalkTest, AfterRemoveJoystickNothingWalksAndTouchesShowNothing) {
  movement->StartFreeMovement();
  Frames(1);
  free->RemoveJoystick();
  Frames(1);
  EXPECT_FALSE(updates->updatables.IndexOf(free) >= 0);
  EXPECT_FALSE(free->joystick);
  input.QueueGamepadStick(true, {1.0f, 0.0f});
  Down({540, 600});
  Drag({640, 600});
  Frames(30);
  EXPECT_EQ(Position(), glm::vec3(0.0f));
}

}  // namespace
