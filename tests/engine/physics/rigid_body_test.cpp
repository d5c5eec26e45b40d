// Rigid bodies against the integration rule of the step: v += g·h, then x += v·h (semi-implicit Euler).
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr float h = engine::Time::kFixedDeltaTime;

class RigidBodyTest : public PhysicsFixture {
 protected:
  RigidBody& BoxBody(const glm::vec3& at, const glm::vec3& size, float mass = 1.0f) {
    auto& box = Box("Body", at, size);
    auto& rb = box.gameObject().AddComponent<RigidBody>();
    if (mass != 1.0f) rb.SetMass(mass);
    return rb;
  }
};

struct FallCase {
  bool useGravity;
  float worldGravity;
  int steps;
};

class FallTest : public RigidBodyTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, DistanceFollowsTheStepRule) {
  const FallCase c = GetParam();
  world.SetGravity({0, c.worldGravity, 0});
  auto& rb = BoxBody({0, 100, 0}, {1, 1, 1});
  rb.SetUseGravity(c.useGravity);
  Step(c.steps);
  const float g = c.useGravity ? c.worldGravity : 0.0f;
  // After n steps from rest: v = n·g·h, y = y0 + g·h²·n(n+1)/2.
  const float n = static_cast<float>(c.steps);
  EXPECT_NEAR(rb.velocity().y, n * g * h, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, 100.0f + g * h * h * n * (n + 1) / 2, 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallTest,
                         ::testing::Values(FallCase{true, -9.81f, 1}, FallCase{true, -9.81f, 50},
                                           FallCase{true, -20.0f, 25}, FallCase{false, -9.81f, 50}));

TEST_F(RigidBodyTest, GravitySwitchedOffMidFallKeepsTheVelocity) {
  auto& rb = BoxBody({0, 100, 0}, {1, 1, 1});
  Step(10);
  rb.SetUseGravity(false);
  const float v = rb.velocity().y;
  const float y = rb.transform().position().y;
  Step(10);
  EXPECT_NEAR(rb.velocity().y, v, 1e-5f);
  EXPECT_NEAR(rb.transform().position().y, y + 10 * v * h, 1e-4f);
  rb.SetUseGravity(true);
  Step(1);
  EXPECT_NEAR(rb.velocity().y, v - 9.81f * h, 1e-4f);
}

struct ImpulseCase {
  float mass;
  glm::vec3 impulse;
};

class ImpulseTest : public RigidBodyTest, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ImpulseTest, VelocityIsImpulseOverMass) {
  const ImpulseCase c = GetParam();
  auto& rb = BoxBody({0, 10, 0}, {1, 1, 1}, c.mass);
  rb.SetUseGravity(false);
  Step();  // in the world and settled
  rb.AddForce(c.impulse, ForceMode::Impulse);
  const glm::vec3 expected = c.impulse / c.mass;
  EXPECT_NEAR(glm::length(rb.velocity() - expected), 0.0f, 1e-5f);
  const glm::vec3 before = rb.transform().position();
  Step();
  EXPECT_NEAR(glm::length(rb.transform().position() - (before + expected * h)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpulseTest,
                         ::testing::Values(ImpulseCase{1, {5, 7.25f, 0}}, ImpulseCase{2, {3, 0, -1}},
                                           ImpulseCase{0.5f, {0, 0, 2}}));

// A 1 × 2 × 3 box of mass 1: I = m/12 · (b² + c², a² + c², a² + b²) = (13, 10, 5) / 12.
TEST_F(RigidBodyTest, RelativeTorqueImpulseTurnsAboutTheBodysOwnAxes) {
  const glm::vec3 inertia = glm::vec3(13, 10, 5) / 12.0f;
  auto& rb = BoxBody({0, 10, 0}, {1, 2, 3});
  rb.SetUseGravity(false);
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // x goes to -z
  rb.transform().SetRotation(turn);
  Step();
  EXPECT_NEAR(glm::length(rb.inertiaTensor() - inertia), 0.0f, 1e-5f);
  rb.AddRelativeTorque({1, 0, 0}, ForceMode::Impulse);
  // ω = I⁻¹·L about the box's own x, which now points along world -z.
  const glm::vec3 expected = turn * glm::vec3(1.0f / inertia.x, 0, 0);
  EXPECT_NEAR(expected.z, -12.0f / 13.0f, 1e-5f);
  EXPECT_NEAR(glm::length(rb.angularVelocity() - expected), 0.0f, 1e-4f);
  rb.SetAngularVelocity({0, 0, 0});
  rb.AddRelativeTorque({0, 0, 1}, ForceMode::Impulse);  // own z lies along world +x
  EXPECT_NEAR(glm::length(rb.angularVelocity() - glm::vec3(12.0f / 5.0f, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(RigidBodyTest, BodyWithoutColliderStillFalls) {
  auto& rb = Object("Bare", {0, 5, 0}).AddComponent<RigidBody>();
  Step(3);
  EXPECT_NEAR(rb.transform().position().y, 5.0f - 9.81f * h * h * 6, 1e-4f);
}

TEST_F(RigidBodyTest, LandsOnGroundWithOneCollisionEnter) {
  auto& ground = Object("Ground", {0, 0, 0}).AddComponent<GroundCollider>();
  Listen(ground);
  auto& rb = BoxBody({0, 1, 0}, {0.5f, 0.5f, 0.5f});
  Step(150);  // falls ~0.75 m in 0.4 s, then rests
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_NE(journal[0].find("hit Body"), std::string::npos);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, KinematicFollowsItsTransformAndIgnoresForces) {
  auto& rb = BoxBody({0, 3, 0}, {1, 1, 1});
  rb.SetKinematic(true);
  rb.transform().SetPosition({1, 3, 0});
  rb.AddForce({0, 10, 0}, ForceMode::Impulse);
  Step(5);
  EXPECT_EQ(rb.transform().position(), glm::vec3(1, 3, 0));
  EXPECT_EQ(rb.velocity(), glm::vec3(0));
  auto hit = world.Raycast({{1, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);
}

TEST_F(RigidBodyTest, PlacingADynamicBodyByHandMovesIt) {
  auto& rb = BoxBody({0, 3, 0}, {1, 1, 1});
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  Step();
  rb.transform().SetPosition({10, 3, 0});
  Step();
  EXPECT_NEAR(rb.transform().position().x, 10.0f + h, 1e-4f);
}

TEST_F(RigidBodyTest, BadMassIsRefused) {
  engine::LogCapture log;
  auto& rb = BoxBody({0, 3, 0}, {1, 1, 1});
  rb.SetMass(0.0f);
  EXPECT_EQ(rb.mass(), 1.0f);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "mass"));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(RigidBodyTest, ARestingBodyFallsAsleep) {
  // Sized after it was added: the rebuild must not turn the still ground into a mover that keeps
  // everything on it awake.
  Object("Ground", {0, 0, 0}).AddComponent<GroundCollider>().size = {4, 4};
  auto& rb = BoxBody({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  Step(200);  // Bullet puts a body to sleep after 2 s below its thresholds
  EXPECT_TRUE(rb.IsSleeping());
  const glm::vec3 p = rb.transform().position();
  Step(10);
  EXPECT_EQ(rb.transform().position(), p);
}

}  // namespace
}  // namespace physics_test
