// The layer matrix, and the game's own matrix: bullets hit targets but never reach the triggers that
// act on any contact.
#include "game/run/layers.h"

#include "engine/core/game_object.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

namespace L = game::Layers;

TEST(LayerMatrixTest, IgnoringIsSymmetricAndReversible) {
  LayerMatrix m;
  EXPECT_FALSE(m.GetIgnoreLayerCollision(3, 31));
  m.IgnoreLayerCollision(3, 31);
  EXPECT_TRUE(m.GetIgnoreLayerCollision(31, 3));
  EXPECT_EQ(m.Row(3), kAllLayers & ~LayerBit(31));
  EXPECT_EQ(m.Row(31), kAllLayers & ~LayerBit(3));
  m.IgnoreLayerCollision(31, 3, false);
  EXPECT_EQ(m.Row(3), kAllLayers);
  engine::LogCapture log;
  m.IgnoreLayerCollision(32, 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "0..31"));
}

TEST(GameLayersTest, TheGroundLayerIsThirteenAndBulletsReachOnlyWhatTheyDamage) {
  EXPECT_EQ(L::IslandGround, 13);
  EXPECT_EQ(game::kTerrainLayerMask, 8192u);
  const LayerMatrix m = game::GameLayerMatrix();
  for (int layer : {L::Gate, L::Plank, L::Drop, L::Finish, L::Obstacle, L::Sign, L::Pickup}) {
    EXPECT_TRUE(m.GetIgnoreLayerCollision(L::Bullet, layer)) << layer;
    EXPECT_FALSE(m.GetIgnoreLayerCollision(L::Player, layer)) << layer;
  }
  EXPECT_FALSE(m.GetIgnoreLayerCollision(L::Bullet, L::Target));
  EXPECT_FALSE(m.GetIgnoreLayerCollision(L::Player, L::IslandGround));
  EXPECT_FALSE(m.GetIgnoreLayerCollision(L::Piece, L::Track));  // pieces and the drop fall onto the track
  // A target's own trigger meets the character alone: the floors of a level being built would
  // otherwise "collect" targets that have not started.
  for (int layer = 0; layer < kLayerCount; ++layer)
    EXPECT_EQ(m.GetIgnoreLayerCollision(L::Drop, layer), layer != L::Player) << layer;
  EXPECT_TRUE(m.GetIgnoreLayerCollision(L::Track, L::Track));
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = 0; b < kLayerCount; ++b) ASSERT_EQ(m.GetIgnoreLayerCollision(a, b), m.GetIgnoreLayerCollision(b, a));
}

// A bullet (solid sphere moved by hand along +z) flies through a gate trigger into a target box.
struct BulletCase {
  const char* name;
  bool gameMatrix;
  float stepLength;  // per physics step
  std::vector<std::string> gateHears;
};

class BulletTest : public PhysicsFixture, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletTest, HitsTheTargetAndReachesTheGateOnlyIfAllowed) {
  const BulletCase& c = GetParam();
  if (c.gameMatrix) game::ApplyGameLayers(world);
  auto& bullet = Object("Bullet", {0, 1, 0}, L::Bullet).AddComponent<SphereCollider>();
  bullet.radius = 0.1f;
  std::vector<std::string> bulletHears;
  bullet.gameObject().AddComponent<Recorder>(&bulletHears);
  auto& gate = Box("Gate", {0, 1, 3}, {8, 3, 0.1f}, true, L::Gate);
  Listen(gate);
  auto& target = Box("Target", {0, 1, 8}, {1, 1, 0.3f}, false, L::Target);
  std::vector<std::string> targetHears;
  target.gameObject().AddComponent<Recorder>(&targetHears);
  Step();
  for (int k = 2; k <= 25; ++k) {
    bullet.transform().Translate({0, 0, c.stepLength});
    Step();
  }
  EXPECT_EQ(journal, c.gateHears) << c.name;
  // At step k the bullet is at z = (k - 1)·s; it first reaches the target (face at 7.85, radius 0.1)
  // on the first step with z ≥ 7.75, whether it ends inside the target or beyond it.
  int expectedStep = 1;
  while ((expectedStep - 1) * c.stepLength < 7.75f) ++expectedStep;
  std::vector<std::string> hits;
  for (auto& line : bulletHears)
    if (line.find(" hit ") != std::string::npos) hits.push_back(line);
  ASSERT_EQ(hits.size(), 1u) << c.name;
  EXPECT_EQ(hits[0], std::to_string(expectedStep) + " hit Target") << c.name;
  ASSERT_EQ(targetHears.size(), 1u) << c.name;
  EXPECT_EQ(targetHears[0], std::to_string(expectedStep) + " hit Bullet") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletTest,
                         ::testing::Values(BulletCase{"game layers, slow", true, 0.4f, {}},
                                           BulletCase{"game layers, longer than bullet and target", true, 1.1f, {}},
                                           BulletCase{"everything collides: the gate hears it",
                                                      false,
                                                      0.4f,
                                                      // z goes 2.8 → 3.2 across the gate's 2.85 … 3.15 on step 9
                                                      {"9 enter Bullet", "9 stay Bullet", "10 exit Bullet"}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PhysicsFixture, ChangingALayerTakesEffectAtTheNextStep) {
  world.IgnoreLayerCollision(3, 0);
  auto& cc = Character({0, 0, 0});
  Listen(cc);
  auto& zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true, 3);
  Step(2);
  EXPECT_TRUE(journal.empty());
  zone.gameObject().SetLayer(0);
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"3 enter Zone", "3 stay Zone"}));
}

}  // namespace
}  // namespace physics_test
