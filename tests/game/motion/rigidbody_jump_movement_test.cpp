/*
 * Checks a jump that the physics engine carries out. StartMovement places the object, gives it a
 * rigid body and registers with the dispatcher; at the end of that frame the body receives one
 * push and one random spin, and from then on gravity alone bends its path. The dispatcher only
 * drives the clock that ends the jump. When it runs out, the action is called and both the
 * component and the body go, while the object stays. Tests therefore step one frame before they
 * read a velocity.
 */
#include "game/motion/rigidbody_jump_movement.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

using engine::physics::RigidBody;

// A real physics world (gravity 9.81 down) under the game's dispatcher.
struct JumpTest : MotionTest {
  engine::physics::PhysicsWorld* world = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    world = &e.AddSystem<engine::physics::PhysicsWorld>();
  }
  RigidbodyJumpMovement& Jumper() { return e.CreateObject("Chip").AddComponent<RigidbodyJumpMovement>(); }
};

// The angular impulse in the body's own axes that gave it its spin: L = I·ω.
glm::vec3 AngularImpulse(const RigidBody& rb) {
  // The inertia belongs to the body's own axes, so the spin is first turned back by the inverse
  // rotation. Multiplying it as it stands would give a wrong result for any turned body.
  const glm::quat q = rb.transform().rotation();
  return rb.inertiaTensor() * (glm::inverse(q) * rb.angularVelocity());
}

}  // namespace

TEST_F(JumpTest, OneImpulseAtTheEndOfTheFrameThenGravityAloneBringsItDown) {
  RigidbodyJumpMovement& jump = Jumper();
  jump.StartMovement({0, 1, 0.5f}, {2, 3, 4});
  EXPECT_EQ(jump.transform().position(), glm::vec3(2, 3, 4));
  RigidBody* rb = jump.rb.get();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << "nothing before the end of the frame";
  EXPECT_EQ(rb->mass(), 1.0f);

  run.Step();  // 1/60 s: no physics step yet, the impulse comes at the end of the frame
  // The direction is scaled by 5 and not normalized: with a mass of 1, (0, 1, 0.5) becomes (0, 5,
  // 2.5).
  EXPECT_NEAR(glm::length(rb->velocity() - glm::vec3(0, 5, 2.5f)), 0.0f, 1e-5f);
  const auto impulseStep = world->stepCount();

  run.RunFrames(40);
  // Physics advances in fixed steps of its own, so the flight time is counted in steps since the
  // impulse and not in frames.
  const float flown = float(world->stepCount() - impulseStep) * engine::Time::kFixedDeltaTime;
  EXPECT_NEAR(rb->velocity().y, 5.0f - 9.81f * flown, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 2.5f, 1e-5f);
  // The top comes after 5 / 9.81 = 0.51 s, and 40 frames last 0.67 s.
  EXPECT_LT(rb->velocity().y, 0.0f) << "past the top, which it reached after 0.51 s";
  EXPECT_GT(jump.transform().position().z, 4.0f + 2.5f * 0.6f);
}

TEST_F(JumpTest, SpinComesFromARandomAngularImpulseOfAtMost28) {
  std::vector<RigidbodyJumpMovement*> jumps;
  for (int i = 0; i < 24; ++i) {
    jumps.push_back(&Jumper());
    jumps.back()->StartMovement({0, 1, 0}, {float(i) * 3.0f, 0, 0});
  }
  run.Step();
  // Each starts at the far end of the range, so the first draw can replace it.
  float smallest = 28.0f, largest = 0.0f;
  for (RigidbodyJumpMovement* j : jumps) {
    const float l = glm::length(AngularImpulse(*j->rb));
    smallest = std::min(smallest, l);
    largest = std::max(largest, l);
  }
  // The small margin covers the rounding on the way from impulse to spin and back.
  EXPECT_LE(largest, 28.0f * 1.0001f);
  // A point drawn evenly inside a sphere lies within half its radius one time in eight, so 24
  // draws that all stay below 14 are practically impossible.
  EXPECT_GT(largest, 14.0f);
  EXPECT_LT(smallest, 25.0f) << "drawn inside the sphere, not on it";
  EXPECT_NE(AngularImpulse(*jumps[0]->rb), AngularImpulse(*jumps[1]->rb));
}

TEST_F(JumpTest, TheSpinIsDrawnFromTheEnginesRandomAndGivenInTheBodysOwnAxes) {
  RigidbodyJumpMovement& jump = Jumper();
  // After a quarter turn the body's axes differ from the world's, so a spin applied in world axes
  // would fail this test.
  jump.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  // A copy, so drawing from it leaves the engine's own generator where it was.
  engine::Random mirror = e.random;  // the draw the jump will make
  const glm::vec3 r = mirror.InsideUnitSphere();
  jump.StartMovement({0, 1, 0}, {0, 0, 0});
  run.Step();
  EXPECT_NEAR(glm::length(AngularImpulse(*jump.rb) - r * 28.0f), 0.0f, 1e-3f);
}

TEST_F(JumpTest, EndsAfterItsTimeRemovingItselfAndTheBodyAndLeavesTheObjectWhereItIs) {
  run.SetFrameSeconds(0.25f);
  struct Case {
    float duration;  // < 0: the default
    // At a quarter second per frame the default duration ends on frame 4, after 1 s, and 0.5 s
    // ends on frame 2.
    int lastFrame;
  };
  for (const Case c : {Case{-1.0f, 4}, Case{0.5f, 2}}) {
    SCOPED_TRACE(c.duration);
    RigidbodyJumpMovement& jump = Jumper();
    engine::Ref<RigidbodyJumpMovement> ref(&jump);
    // Taken now, because the component is gone after its last frame and the object can no longer
    // be reached through it.
    engine::GameObject& object = jump.gameObject();
    int calls = 0;
    if (c.duration < 0)
      jump.StartMovement({0, 1, 0}, {0, 10, 0}, [&] { ++calls; });
    else
      jump.StartMovement({0, 1, 0}, {0, 10, 0}, c.duration, [&] { ++calls; });
    engine::Ref<RigidBody> body(jump.rb.get());
    run.RunFrames(c.lastFrame - 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(body);
    run.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(body);
    EXPECT_EQ(object.GetComponent<RigidBody>(), nullptr);
    const glm::vec3 left = object.transform().position();
    EXPECT_NE(left, glm::vec3(0, 10, 0));
    run.RunFrames(4);
    // Without a body, gravity no longer moves the object.
    EXPECT_EQ(object.transform().position(), left);
    EXPECT_EQ(um->len, 0);
  }
}

TEST_F(JumpTest, WhileTheDispatcherIsOffThePhysicsGoesOnButTheClockWaits) {
  run.SetFrameSeconds(0.25f);
  RigidbodyJumpMovement& jump = Jumper();
  int calls = 0;
  jump.StartMovement({0, 1, 0}, {0, 0, 0}, 0.5f, [&] { ++calls; });
  // The clock stands at 0.25 s. The eight frames without updates add nothing, so a single frame
  // after Enable completes the 0.5 s.
  run.Step();
  um->Disable();
  const float y = jump.transform().position().y;
  run.RunFrames(8);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(jump.transform().position().y, y);
  um->Enable();
  run.Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(JumpTest, DisableRunsTheActionOnceAndASecondStartKeepsOneBody) {
  RigidbodyJumpMovement& jump = Jumper();
  int calls = 0;
  jump.StartMovement({0, 1, 0}, {0, 0, 0}, [&] { ++calls; });
  run.RunFrames(3);
  jump.StartMovement({1, 0, 0}, {5, 0, 0}, [&] { ++calls; });
  EXPECT_EQ(jump.gameObject().GetComponents<RigidBody>().size(), 2u) << "the old body goes at the end of the frame";
  run.Step();
  EXPECT_EQ(jump.gameObject().GetComponents<RigidBody>().size(), 1u);
  EXPECT_NEAR(jump.rb->velocity().x, 5.0f, 1e-5f);
  EXPECT_EQ(um->len, 1);

  jump.Disable();
  jump.Disable();
  // Both starts passed an action that raises the same counter, so 1 means that the restart dropped
  // the first action without running it and that the second Disable did nothing.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(um->len, 0);
}
