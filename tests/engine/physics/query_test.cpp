// Ray casts and the character controller's sliding, against hand-worked geometry.
#include "engine/core/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kGround = 13;

// Ground top at y = 0 on layer 13 (which ignores layer 0), a solid box on layer 0 with its top at
// y = 3, a trigger on layer 0 whose top is at y = 6, and a box scaled by its parent.
class RaycastTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    world.IgnoreLayerCollision(kGround, 0);
    auto& ground = Object("Ground", {0, 0, 0}, kGround).AddComponent<GroundCollider>();
    ground.size = {20, 20};
    Box("Crate", {0, 2.5f, 0}, {1, 1, 1});
    Box("Zone", {0, 5.5f, 0}, {1, 1, 1}, true);
    // Parent scale 2, child box 1 wide with its centre 1 unit up (2 after scaling): top at y = 2 + 1.
    auto& parent = Object("Parent", {5, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = parent.CreateChild("Scaled");
    auto& scaled = child.AddComponent<BoxCollider>();
    scaled.center = {0, 1, 0};
  }
};

struct RayCase {
  const char* name;
  glm::vec3 origin;
  float maxDistance;
  std::uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // null: no hit
  float distance;
};

class RayCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCaseTest, FirstHitDown) {
  const RayCase& c = GetParam();
  Step();
  auto hit = world.Raycast({c.origin, {0, -1, 0}}, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(hit) << c.name << ": hit " << hit->collider->gameObject().name();
    return;
  }
  ASSERT_TRUE(hit) << c.name;
  EXPECT_EQ(hit->collider->gameObject().name(), c.expected) << c.name;
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
  EXPECT_NEAR(hit->point.y, c.origin.y - c.distance, 1e-3f) << c.name;
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f) << c.name;
}

constexpr std::uint32_t kAll = kAllLayers;
constexpr std::uint32_t kGroundOnly = 1u << kGround;
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCaseTest,
    ::testing::Values(
        RayCase{"all layers stop at the crate", {0, 10, 0}, 100, kAll, QueryTriggers::Ignore, "Crate", 7},
        RayCase{"triggers when asked", {0, 10, 0}, 100, kAll, QueryTriggers::Collide, "Zone", 4},
        RayCase{
            "ground mask sees through the crate", {0, 10, 0}, 100, kGroundOnly, QueryTriggers::Ignore, "Ground", 10},
        RayCase{"ground probe 1 up", {3, 1, 0}, 10000, kGroundOnly, QueryTriggers::Ignore, "Ground", 1},
        RayCase{"too short", {3, 1, 0}, 0.99f, kGroundOnly, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"off the ground's edge", {10.5f, 1, 0}, 10000, kGroundOnly, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"mask without the ground", {3, 1, 0}, 100, kAll & ~kGroundOnly, QueryTriggers::Ignore, nullptr, 0},
        RayCase{"scaled child", {5, 10, 0}, 100, 1u, QueryTriggers::Ignore, "Scaled", 7}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RaycastTest, SeesMovesAndSwitchOffsBeforeTheNextStep) {
  Step();
  auto& crate = *engine.activeScene().Find("Crate");
  crate.transform().SetPosition({0, 1.5f, 0});
  auto hit = world.Raycast({{0, 10, 0}, {0, -1, 0}}, 100, 1u);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  crate.SetActive(false);
  hit = world.Raycast({{0, 10, 0}, {0, -1, 0}}, 100, 1u);
  EXPECT_FALSE(hit);
  Step();
  crate.transform().SetPosition({0, 0.5f, 0});
  crate.SetActive(true);  // back where it was put while off
  hit = world.Raycast({{0, 10, 0}, {0, -1, 0}}, 100, 1u);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
}

TEST_F(RaycastTest, AScaleChangedBetweenStepsIsHitAtItsNewSize) {
  auto& parent = *engine.activeScene().Find("Parent");
  // The child box's top is at scale * 1.5; thin, small and large boxes keep their outer faces.
  for (float scale : {1.0f, 0.05f, 0.5f, 3.0f, 2.0f}) {
    parent.transform().SetLocalScale(glm::vec3(scale));
    Step();
    auto hit = world.Raycast({{5, 10, 0}, {0, -1, 0}}, 100, 1u);
    ASSERT_TRUE(hit) << scale;
    EXPECT_EQ(hit->collider->gameObject().name(), "Scaled") << scale;
    EXPECT_NEAR(hit->distance, 10.0f - 1.5f * scale, 1e-3f) << scale;
  }
}

class ControllerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    auto& floor = Object("Floor", {0, 0, 0}).AddComponent<GroundCollider>();
    floor.size = {50, 50};
    Box("Wall", {1.5f, 1, 0}, {1, 2, 20});  // face at x = 1
  }
};

TEST_F(ControllerTest, SlidesAlongAWallItRunsInto) {
  auto& cc = Character({0, 0, 0});
  Step();
  cc.Move({3, 0, 2});
  const glm::vec3 p = cc.transform().position();
  EXPECT_NEAR(p.x, 1.0f - 0.3f - cc.skinWidth, 2e-3f);  // stopped a skin short of the face
  EXPECT_NEAR(p.z, 2.0f, 2e-3f);                        // the sideways part of the move is kept
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, NeverPassesThroughAWallHoweverFar) {
  auto& cc = Character({0, 0, 0});
  cc.Move({50, 0, 0});
  EXPECT_LT(cc.transform().position().x, 1.0f - 0.3f);
  Step();
  cc.Move({-0.5f, 0, 0});
  EXPECT_NEAR(cc.transform().position().x, 1.0f - 0.3f - cc.skinWidth - 0.5f, 2e-3f);
}

TEST_F(ControllerTest, IgnoredLayersDoNotBlockAndAirIsNotGround) {
  auto& cc = Character({0, 3, 0}, 8);
  world.IgnoreLayerCollision(8, 0);
  cc.Move({3, 0, 0});
  EXPECT_NEAR(cc.transform().position().x, 3.0f, 1e-4f);
  EXPECT_FALSE(cc.isGrounded());
}

}  // namespace
}  // namespace physics_test
