/*
 * Checks the movers that carry an object to an end pose: along a straight line between two
 * objects, along a curve through fixed points, and along a curve through objects that may move,
 * with offsets added. StartMovement activates the object and registers the mover with the
 * dispatcher. Each dispatched frame then adds its length to timeElapsed and places the object by
 * that share of the way. The last frame writes the end pose itself, runs the optional action and
 * removes the mover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "game/motion/dynamic_bezier_movement.h"
#include "game/motion/linear_movement.h"
#include "game/motion/stationary_bezier_movement.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

// The glm constructor takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

struct PathMovementTest : MotionTest {
  engine::GameObject& Point(const std::string& name, glm::vec3 at, glm::quat rotation = kIdentity) {
    engine::GameObject& o = e.CreateObject(name);
    o.transform().SetPositionAndRotation(at, rotation);
    return o;
  }
  // Makes a new object on each call, so the cases of a loop share no mover.
  engine::GameObject& Mover() { return Point("Mover", {0, 0, 0}); }
  glm::vec3 At(const engine::GameObject& o) const { return o.transform().position(); }
};

}  // namespace

// The elapsed time itself is the share of the way, so at 60 frames a second the object reaches 32/60
// of it and lands on frame 33.
TEST_F(PathMovementTest, LinearMovesAtConstantSpeedAndLandsOnTheFrameThatCrossesTheEnd) {
  engine::GameObject& from = Point("From", {0, 0, 0});
  engine::GameObject& to = Point("To", {6, 0, 0});
  engine::GameObject& mover = Mover();
  auto& lm = mover.AddComponent<LinearMovement>();
  engine::Ref<LinearMovement> ref(&lm);
  int calls = 0;
  bool registeredDuringAction = false;
  // The path runs from x = 0 to x = 6, so -1 would show that the action never stored a position.
  glm::vec3 seenByAction{-1.0f};
  lm.StartMovement(&from, &to, [&] {
    ++calls;
    registeredDuringAction = Registered(&lm);
    seenByAction = At(mover);
  });

  run.Step();
  EXPECT_NEAR(At(mover).x, 6.0f / 60.0f, 1e-5f);
  // With the first step this makes 32 frames: 6 * 32 / 60 = 3.2.
  run.RunFrames(31);
  EXPECT_NEAR(At(mover).x, 6.0f * 32.0f / 60.0f, 1e-4f);
  EXPECT_EQ(calls, 0);
  // Frame 33 jumps from 3.2 straight to 6, because this motion ends long before timeElapsed
  // reaches 1.
  run.Step();
  EXPECT_EQ(At(mover), At(to));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(registeredDuringAction) << "the action runs before the mover unregisters";
  EXPECT_NEAR(seenByAction.x, 6.0f * 32.0f / 60.0f, 1e-4f) << "the final pose is written after the action";
  EXPECT_FALSE(Registered(ref.get()));
  EXPECT_FALSE(ref) << "removed at the end of its last frame";
}

TEST_F(PathMovementTest, LinearFollowsMovingEndsAndStandsStillWhileTheDispatcherIsOff) {
  run.SetFrameSeconds(0.25f);
  engine::GameObject& from = Point("From", {0, 0, 0});
  engine::GameObject& to = Point("To", {4, 0, 0});
  engine::GameObject& mover = Mover();
  mover.AddComponent<LinearMovement>().StartMovement(&from, &to);
  run.Step();
  EXPECT_EQ(At(mover), glm::vec3(1, 0, 0));
  from.transform().SetPosition({0, 0, 8});
  to.transform().SetPosition({4, 0, 8});
  // Both ends have moved by 8 along z, but the mover neither follows them nor advances its clock
  // while it gets no updates. timeElapsed stays at 0.25, so the first frame after Enable brings it
  // to 0.5, not to 1.25.
  um->Disable();
  run.RunFrames(3);
  EXPECT_EQ(At(mover), glm::vec3(1, 0, 0));
  um->Enable();
  run.Step();
  EXPECT_EQ(At(mover), glm::vec3(2, 0, 8));  // half of the way between where the ends are now
  run.Step();
  EXPECT_EQ(At(mover), At(to));
}

// S = 0, C = (0, 4, 0), E = (8, 0, 0): B(t) = 12·(1 − t)²·t·(0, 1, 0) + (3·(1 − t)·t² + t³)·E.
TEST_F(PathMovementTest, StationaryCurvePassesItsPointsAndLeavesTheRotationAlone) {
  run.SetFrameSeconds(0.25f);
  engine::GameObject& mover = Mover();
  mover.transform().SetRotation(Yaw(30));
  // Read back from the transform, so the exact comparison at the end is against the stored value
  // and not a freshly computed one.
  const glm::quat rotation = mover.transform().rotation();
  // The curve is a cubic with control points S, C, E and E. The end point counts twice, which is
  // why its weight is 3·(1 − t)·t² + t³.
  mover.AddComponent<StationaryBezierMovement>().StartMovement({0, 0, 0}, {0, 4, 0}, {8, 0, 0});
  std::vector<glm::vec3> seen;
  for (int i = 0; i < 4; ++i) {
    run.Step();
    seen.push_back(At(mover));
  }
  // At t = 0.25, y = 12 · 0.5625 · 0.25 = 1.6875 and x = (0.140625 + 0.015625) · 8 = 1.25. The
  // fourth frame gives the end point itself.
  EXPECT_EQ(seen, (std::vector<glm::vec3>{{1.25f, 1.6875f, 0}, {4, 1.5f, 0}, {6.75f, 0.5625f, 0}, {8, 0, 0}}));
  EXPECT_EQ(mover.transform().rotation(), rotation);
}

TEST_F(PathMovementTest, DynamicCurveOnAStraightLineTurnsFromIdentityTowardTheEndRotation) {
  run.SetFrameSeconds(0.25f);
  engine::GameObject& from = Point("From", {0, 0, 0});
  engine::GameObject& control = Point("Control", {2, 0, 0});
  engine::GameObject& to = Point("To", {8, 0, 0}, Yaw(90));
  engine::GameObject& mover = Mover();
  mover.transform().SetRotation(Yaw(-60));  // the turn starts from the identity, not from here
  mover.AddComponent<DynamicBezierMovement>().StartMovement(&from, &control, &to, {}, {});
  for (float t : {0.25f, 0.5f, 0.75f}) {
    run.Step();
    SCOPED_TRACE(t);
    const float u = 1.0f - t;
    // The same curve on the x axis alone, with the control point at 2 and the end at 8.
    EXPECT_NEAR(At(mover).x, 3 * u * u * t * 2 + (3 * u * t * t + t * t * t) * 8, 1e-5f);
    EXPECT_EQ(At(mover).y, 0.0f);
    EXPECT_EQ(At(mover).z, 0.0f);
    // Undoing the expected turn must leave an angle of zero. The turn grows evenly with t, for
    // example 22.5 degrees at 0.25.
    EXPECT_NEAR(glm::angle(mover.transform().rotation() * glm::inverse(Yaw(90 * t))), 0.0f, 1e-3f);
  }
  run.Step();
  EXPECT_EQ(At(mover), At(to));
  EXPECT_EQ(mover.transform().rotation(), to.transform().rotation());
}

TEST_F(PathMovementTest, DynamicCurveFollowsMovingPointsAndAddsTheOffsets) {
  run.SetFrameSeconds(0.25f);
  engine::GameObject& from = Point("From", {0, 0, 0});
  engine::GameObject& control = Point("Control", {0, 0, 0});
  engine::GameObject& to = Point("To", {0, 0, 0});
  engine::GameObject& mover = Mover();
  // All three objects stand at the origin, so the path comes from the offsets alone: the first
  // belongs to the control point, the second to the end.
  mover.AddComponent<DynamicBezierMovement>().StartMovement(&from, &control, &to, {0, 4, 0}, {8, 0, 0});
  run.RunFrames(2);
  EXPECT_EQ(At(mover), glm::vec3(4, 1.5f, 0));  // the stationary curve's midpoint, made of offsets
  from.transform().SetPosition({0, 0, 10});
  control.transform().SetPosition({0, 0, 10});
  to.transform().SetPosition({0, 0, 10});
  // The curve's weights add up to 1, so moving all three points by 10 along z moves the mover by
  // exactly 10, while x and y stay those of the stationary curve at t = 0.75.
  run.Step();
  EXPECT_EQ(At(mover), glm::vec3(6.75f, 0.5625f, 10));
  run.Step();
  EXPECT_EQ(At(mover), glm::vec3(8, 0, 10));
}

namespace {

// One row of the table: the motion to run, the length of its single frame and the pose that this
// frame must leave behind.
struct LongFrameCase {
  const char* name;
  float frameSeconds;
  // Starts the movement on the mover; gives the movement and the pose it must end on.
  std::function<IUpdatable*(engine::GameObject& mover, int& calls)> start;
  glm::vec3 endPosition;
  glm::quat endRotation;
};

}  // namespace

TEST_F(PathMovementTest, OneFrameLongerThanTheMotionEndsExactlyOnTheEndPose) {
  e.time.maximumDeltaTime = 2.0f;  // let one frame hold the whole motion
  engine::GameObject& from = Point("From", {1, 2, 3});
  engine::GameObject& control = Point("Control", {-4, 9, 1});
  // Uneven numbers and a tilted rotation, so a last pose worked out from the curve's weights could
  // show rounding errors in the exact comparisons below.
  engine::GameObject& to = Point("To", {0.3f, -7.1f, 5.9f}, Yaw(-37) * glm::angleAxis(0.4f, glm::vec3(1, 0, 0)));
  const glm::vec3 offset{0.1f, 0.7f, -0.3f};
  auto linear = [&](engine::GameObject& m, int& calls) -> IUpdatable* {
    auto& c = m.AddComponent<LinearMovement>();
    c.StartMovement(&from, &to, [&calls] { ++calls; });
    return &c;
  };
  auto stationary = [&](engine::GameObject& m, int& calls) -> IUpdatable* {
    auto& c = m.AddComponent<StationaryBezierMovement>();
    // The stationary mover gets positions rather than objects, so it has nothing to follow later.
    c.StartMovement(At(from), At(control), At(to), [&calls] { ++calls; });
    return &c;
  };
  auto dynamic = [&](engine::GameObject& m, int& calls) -> IUpdatable* {
    auto& c = m.AddComponent<DynamicBezierMovement>();
    c.StartMovement(&from, &control, &to, {3, 3, 3}, offset, [&calls] { ++calls; });
    return &c;
  };
  const glm::quat toRotation = to.transform().rotation();
  // The frames of 0.6, 0.96 and 0.98 s are shorter than a second yet must already finish their
  // motion; a linear mover that went on would stand at 60 percent of the way. Only the dynamic
  // mover takes the end's rotation and adds an offset to the end, so the other rows expect the
  // rotation the mover was created with.
  const LongFrameCase cases[] = {
      {"linear 0.6 s", 0.6f, linear, At(to), kIdentity},
      {"linear 2 s", 2.0f, linear, At(to), kIdentity},
      {"stationary 0.96 s", 0.96f, stationary, At(to), kIdentity},
      {"stationary 2 s", 2.0f, stationary, At(to), kIdentity},
      {"dynamic 0.98 s", 0.98f, dynamic, At(to) + offset, toRotation},
      {"dynamic 2 s", 2.0f, dynamic, At(to) + offset, toRotation},
  };
  for (const LongFrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    run.SetFrameSeconds(c.frameSeconds);
    engine::GameObject& mover = Mover();
    int calls = 0;
    IUpdatable* movement = c.start(mover, calls);
    // The cast crosses from the update interface to the component side of the same object, which a
    // Ref can track. After the step the raw pointer must not be used, since the mover has removed
    // itself.
    engine::Ref<engine::Component> ref(dynamic_cast<engine::Component*>(movement));
    run.Step();
    EXPECT_EQ(At(mover), c.endPosition);
    EXPECT_EQ(mover.transform().rotation(), c.endRotation);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(um->len, 0);
  }
}

TEST_F(PathMovementTest, StartingActivatesTheObjectAndASecondStartRestartsWithoutRegisteringTwice) {
  run.SetFrameSeconds(0.25f);
  engine::GameObject& from = Point("From", {0, 0, 0});
  engine::GameObject& to = Point("To", {4, 0, 0});
  // The callables hide the component type and its own StartMovement arguments, so one loop can
  // drive all three movers.
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> start;
    std::function<float(engine::GameObject&)> time;
  };
  const Case cases[] = {
      {"linear", [&](engine::GameObject& m) { m.GetComponent<LinearMovement>()->StartMovement(&from, &to); },
       [](engine::GameObject& m) { return m.GetComponent<LinearMovement>()->timeElapsed; }},
      {"stationary",
       [&](engine::GameObject& m) {
         m.GetComponent<StationaryBezierMovement>()->StartMovement({}, {}, {4, 0, 0});
       },
       [](engine::GameObject& m) { return m.GetComponent<StationaryBezierMovement>()->timeElapsed; }},
      {"dynamic",
       [&](engine::GameObject& m) {
         m.GetComponent<DynamicBezierMovement>()->StartMovement(&from, &from, &to, {}, {});
       },
       [](engine::GameObject& m) { return m.GetComponent<DynamicBezierMovement>()->timeElapsed; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& mover = Mover();
    mover.AddComponent<LinearMovement>();
    mover.AddComponent<StationaryBezierMovement>();
    mover.AddComponent<DynamicBezierMovement>();
    // The object is switched off first, so only StartMovement can have made it active again.
    mover.SetActive(false);
    c.start(mover);
    EXPECT_TRUE(mover.activeSelf());
    run.Step();
    c.start(mover);
    // Three movers sit on the object and one of them was started twice, yet only that one is
    // registered, and only once.
    EXPECT_EQ(um->len, 1);
    EXPECT_EQ(c.time(mover), 0.0f);
    run.Step();
    // The restart set the clock back to 0, so this frame brings it to 0.25 again and not to 0.5.
    EXPECT_EQ(c.time(mover), 0.25f);
    // The mover is destroyed in the middle of its motion, and its entry must be gone after the
    // step, because the next case expects a len of 1.
    engine::Destroy(&mover);
    run.Step();
  }
}
