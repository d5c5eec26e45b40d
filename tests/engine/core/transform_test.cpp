/*
 * Checks rotation conventions, parenting and point conversion against poses worked out by hand.
 * Results are compared within a tolerance because they pass through quaternions and matrices,
 * whereas parent links and child counts are compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"

using engine::Engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerAnglesRoundTripAndTurnForwardTowardRight) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}},  // a positive yaw turns +z toward +x
      {{0, 180, 0}, {0, 0, -1}},
      {{0, 270, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},  // a positive pitch looks down
      {{30, 45, 10}, {0.612372f, -0.5f, 0.612372f}},
  };
  for (const auto& c : cases) {
    const glm::quat q = engine::QuatFromEuler(c.euler);
    // In the last case roll has no effect on forward: y is -sin 30 = -0.5, and x and z are both
    // cos 30 * sin 45 = 0.612372.
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
    // At a pitch of 90 degrees yaw and roll turn about the same axis and cannot be told apart, so
    // the round trip is checked away from it.
    if (std::abs(c.euler.x) < 89.0f) ExpectNear(engine::EulerFromQuat(q), c.euler, 1e-3f);
  }
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValues) {
  Engine e;
  auto& parent = e.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& obj = e.CreateObject("obj");
  obj.transform().SetPosition({10, 0, 4});

  obj.transform().SetParent(&parent.transform(), true);
  ExpectNear(obj.transform().position(), {10, 0, 4});
  ExpectNear(obj.transform().localPosition(), {-2, 0, 0});  // 4 units ahead of a parent facing +x, halved
  // The local scale has to become 0.5 to cancel the parent's 2.
  ExpectNear(obj.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(parent.transform().childCount(), 1);
  // A parented object leaves the scene's root list.
  EXPECT_TRUE(e.activeScene().rootObjects().size() == 1);

  // Local values are kept, so (-2, 0, 0) now reads as a world position.
  obj.transform().SetParent(nullptr, false);
  ExpectNear(obj.transform().position(), {-2, 0, 0});
  EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(Transform, PointConversionsAndLookAt) {
  Engine e;
  auto& g = e.CreateObject("g");
  g.transform().SetPosition({1, 2, 3});
  // LookAt takes a point, not a direction: from (1, 2, 3) this target lies straight along +z.
  g.transform().LookAt({1, 2, 10});
  ExpectNear(g.transform().forward(), {0, 0, 1});
  g.transform().LookAt({5, 2, 3});
  ExpectNear(g.transform().forward(), {1, 0, 0});
  // Facing +x, two units ahead adds 2 to x: 1 + 2 = 3.
  ExpectNear(g.transform().TransformPoint({0, 0, 2}), {3, 2, 3});
  ExpectNear(g.transform().InverseTransformPoint({3, 2, 3}), {0, 0, 2});
}

TEST(Transform, ParentingRefusesCycles) {
  Engine e;
  auto& a = e.CreateObject("a");
  auto& b = a.CreateChild("b");
  // b is already below a, so this would close a loop; the call leaves both parents as they were.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(a.parent(), nullptr);
}
