/*
 * Checks two angle helpers that work in degrees: the signed shortest turn from one angle to
 * another, and a smoothing step that keeps its speed in a variable held by the caller. That
 * variable has to be passed back unchanged on each frame.
 */
#include "game/motion/angle_math.h"

#include <gtest/gtest.h>

#include <cmath>

using motion_math::DeltaAngle;
using motion_math::SmoothDampAngle;

TEST(DeltaAngle, TakesTheShorterWayRound) {
  struct Case {
    float current, target, expected;
  };
  // Whole turns drop out, so 720 to 30 gives 30. An exact half turn comes out as +180 in both
  // directions, never -180.
  for (const Case c : {Case{170, -170, 20}, Case{-170, 170, -20}, Case{0, 270, -90}, Case{350, 10, 20},
                       Case{-90, 90, 180}, Case{90, -90, 180}, Case{720, 30, 30}}) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
  }
}

// Critically damped from rest: x(t) = 1 − (1 + ωt)·e^(−ωt) of the way, ω = 2 / smoothTime.
TEST(SmoothDampAngle, FollowsTheCriticallyDampedCurveAcrossTheSeamWithoutPassingTheTarget) {
  float angle = 170.0f, velocity = 0.0f;
  const float dt = 1.0f / 600.0f;
  for (int i = 1; i <= 600; ++i) {
    angle = SmoothDampAngle(angle, -170.0f, velocity, 0.1f, dt);
    // The target -170 is approached as 190, the short way from 170, and the result is not wrapped
    // back at 180.
    ASSERT_GE(angle, 170.0f);
    ASSERT_LE(angle, 190.0f);
    // Step 60 is 0.1 s, so ωt = 20 * 0.1 = 2 and the factor (1 + ωt) is 3. The angle is then about
    // 181.9.
    if (i == 60) { EXPECT_NEAR(angle, 170.0f + 20.0f * (1.0f - 3.0f * std::exp(-2.0f)), 0.05f); }
  }
  EXPECT_NEAR(angle, 190.0f, 1e-3f);
}

TEST(SmoothDampAngle, AFrameOfNoTimeChangesNothing) {
  // A paused frame at rest on the target must not poison the state (0 / 0).
  for (float target : {30.0f, 45.0f}) {
    float velocity = 0.0f;
    EXPECT_EQ(SmoothDampAngle(30.0f, target, velocity, 0.1f, 0.0f), 30.0f);
    EXPECT_EQ(velocity, 0.0f);
  }
}
