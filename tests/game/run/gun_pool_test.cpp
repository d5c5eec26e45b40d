// The gun's pool and volleys, and the bullets' flight, lifetime and hits, in a run scene with real
// physics and the character's real animation controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/vector_angle.hpp>
#include <vector>

#include "engine/physics/collider.h"
#include "game/run/damageable.h"
#include "tests/game/run/run_fixture.h"

namespace {

using runtest::RunScene;

constexpr float kFrame = 1.0f / 60.0f;

// A solid on the Target layer that writes down every hit it takes.
class DamageLog : public engine::Component, public IDamageable {
 public:
  struct Hit {
    int damage;
    glm::vec2 point;
  };
  std::vector<Hit> hits;
  void TakeDamage(int pDamage, glm::vec2 pHitPoint) override { hits.push_back({pDamage, pHitPoint}); }
};

class GunTest : public RunScene {
 protected:
  void SetUp() override {
    player->InitMe();
    gun->SetDamage(4.0f);
    // Three spawn points side by side, as on the character's hand.
    for (float x : {-0.5f, 0.0f, 0.5f}) {
      auto& point = character->CreateChild("GunT");
      point.transform().SetLocalPosition({x, 0.3f, 0.8f});
      points.push_back(&point);
    }
    gun->gunsT = {points[0], points[1], points[2]};
  }

  std::vector<Bullet*> Flying() const {
    std::vector<Bullet*> out;
    for (Bullet* b : engine.FindObjectsOfType<Bullet>(false)) out.push_back(b);
    return out;
  }
  std::vector<Bullet*> AllBullets() const { return engine.FindObjectsOfType<Bullet>(true); }
  bool Pooled(const Bullet& b) const {
    return !b.gameObject().activeSelf() && b.transform().parent() == &gun->transform() && b.counter == 0.0f;
  }

  engine::physics::BoxCollider& Solid(const std::string& name, int layer, glm::vec3 position, glm::vec3 size) {
    auto& object = engine.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<engine::physics::BoxCollider>();
    box.size = size;
    return box;
  }

  std::vector<engine::GameObject*> points;
};

TEST_F(GunTest, ANewGunHoldsSixtyInactiveBulletsAsItsChildren) {
  ASSERT_EQ(gun->bullets.size(), 60u);
  for (auto& b : gun->bullets) {
    ASSERT_TRUE(b);
    EXPECT_TRUE(Pooled(*b));
  }
  EXPECT_EQ(AllBullets().size(), 60u);
  EXPECT_EQ(gun->bulletsShot, 1);
}

// Bullet i of a volley starts at spawn point i; all fly parallel along +z.
TEST_F(GunTest, VolleySizeFollowsTheShotGatesAndUsesTheFirstSpawnPoints) {
  struct Case {
    std::uint8_t shots;
    std::vector<float> xs;
  };
  const Case cases[] = {{1, {-0.5f}}, {2, {-0.5f, 0.0f}}, {3, {-0.5f, 0.0f, 0.5f}}, {2, {-0.5f, 0.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.shots) << " shots");
    if (c.shots != 1) gun->SetBulletsShot(c.shots);
    gun->Shoot();
    std::vector<Bullet*> flying = Flying();
    ASSERT_EQ(flying.size(), c.xs.size());
    for (std::size_t i = 0; i < flying.size(); ++i) {
      EXPECT_NEAR(flying[i]->transform().position().x, c.xs[i], 1e-5f);
      EXPECT_EQ(flying[i]->transform().parent(), nullptr);
      EXPECT_FLOAT_EQ(flying[i]->GetDamage(), 4.0f);
      EXPECT_EQ(flying[i]->owner.get(), gun);
      flying[i]->Remove();
    }
  }
}

TEST_F(GunTest, TheSixtyFirstBulletIsANewCopyThatStaysInThePool) {
  for (int i = 0; i < 60; ++i) gun->Shoot();
  EXPECT_TRUE(gun->bullets.empty());
  gun->Shoot();
  EXPECT_EQ(Flying().size(), 61u);
  EXPECT_EQ(AllBullets().size(), 61u);
  runner.RunSeconds(2.5);
  EXPECT_EQ(gun->bullets.size(), 61u);
  for (Bullet* b : AllBullets()) EXPECT_TRUE(Pooled(*b));
}

// 20 units per second along world +z whatever the character faces, x and y kept, back at the gun
// once more than 2.4 s have passed.
TEST_F(GunTest, ABulletFliesStraightAheadAndExpiresBackToItsGun) {
  character->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  gun->Shoot();
  ASSERT_EQ(Flying().size(), 1u);
  Bullet& b = *Flying()[0];
  const glm::vec3 start = b.transform().position();
  runner.RunFrames(60);
  const glm::vec3 after = b.transform().position();
  EXPECT_NEAR(after.z - start.z, 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(after.x, start.x);
  EXPECT_FLOAT_EQ(after.y, start.y);
  runner.RunFrames(80);  // 2.33 s
  EXPECT_TRUE(b.gameObject().activeSelf());
  EXPECT_NEAR(b.transform().position().z - start.z, 20.0f * 140 * kFrame, 1e-2f);
  runner.RunFrames(6);  // 2.43 s
  EXPECT_TRUE(Pooled(b));
  EXPECT_EQ(gun->bullets.back().get(), &b);
  EXPECT_EQ(updates->updatables.IndexOf(&b), -1);
}

// Launched at Euler (-25, 0, 90), it turns 500 degrees per second about its own down axis.
TEST_F(GunTest, ABulletSpinsAboutItsOwnDownAxis) {
  gun->Shoot();
  Bullet& b = *Flying()[0];
  const glm::vec3 up = b.transform().up();
  const glm::vec3 forward = b.transform().forward();
  EXPECT_NEAR(glm::length(b.transform().rotation() * glm::vec3(0, 0, 1) -
                          engine::QuatFromEuler({-25.0f, 0.0f, 90.0f}) * glm::vec3(0, 0, 1)),
              0.0f, 1e-5f);
  runner.RunFrames(3);
  EXPECT_NEAR(glm::length(b.transform().up() - up), 0.0f, 1e-4f);
  const float turned = glm::degrees(glm::angle(forward, b.transform().forward()));
  EXPECT_NEAR(turned, 500.0f * 3 * kFrame, 0.05f);
  // Turning about -up: a positive turn about up would take forward toward right.
  EXPECT_LT(glm::dot(b.transform().forward() - forward, glm::cross(up, forward)), 0.0f);
}

// The damage becomes whole on the hit, toward zero; the hit point is the bullet's x and y.
TEST_F(GunTest, AHitDealsTheTruncatedSpawnDamageAndSendsTheBulletHome) {
  auto& target = Solid("Target", game::Layers::Target, {0.0f, 1.0f, 8.0f}, {3.0f, 3.0f, 0.5f});
  auto& log = target.gameObject().AddComponent<DamageLog>();
  const struct {
    float damage;
    int dealt;
  } cases[] = {{7.99f, 7}, {4.0f, 4}, {7.5f, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    log.hits.clear();
    gun->SetDamage(c.damage);
    gun->Shoot();
    Bullet& b = *Flying()[0];
    gun->SetDamage(100.0f);  // later changes do not reach a bullet in flight
    const glm::vec3 start = b.transform().position();
    ASSERT_TRUE(runner.RunUntil([&] { return !log.hits.empty(); }, 60));
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].damage, c.dealt);
    EXPECT_FLOAT_EQ(log.hits[0].point.x, start.x);
    EXPECT_FLOAT_EQ(log.hits[0].point.y, start.y);
    EXPECT_TRUE(Pooled(b));
    runner.RunFrames(30);
    EXPECT_EQ(log.hits.size(), 1u);
  }
}

TEST_F(GunTest, ASolidThatCannotTakeDamageLeavesTheBulletFlying) {
  Solid("Wall", game::Layers::Default, {0.0f, 1.0f, 5.0f}, {3.0f, 3.0f, 0.5f});
  gun->Shoot();
  Bullet& b = *Flying()[0];
  runner.RunFrames(30);  // 10 units: well past the wall
  EXPECT_TRUE(b.gameObject().activeSelf());
  EXPECT_GT(b.transform().position().z, 9.0f);
}

// At most one shot sound per 0.075 s, however many bullets or volleys.
TEST_F(GunTest, ShotSoundsAreSpacedByAtLeastSeventyFiveMilliseconds) {
  gun->SetBulletsShot(3);
  runner.RunFrames(6);  // 0.1 s
  gun->Shoot();
  EXPECT_EQ(Sounds("Shot"), 1u);
  runner.RunFrames(3);  // 0.05 s later
  gun->Shoot();
  EXPECT_EQ(Sounds("Shot"), 1u);
  runner.RunFrames(3);  // 0.05 s after the silent one: the counter was not reset by it
  gun->Shoot();
  EXPECT_EQ(Sounds("Shot"), 2u);
  runner.RunFrames(6);
  gun->Shoot();
  EXPECT_EQ(Sounds("Shot"), 3u);
  EXPECT_EQ(Flying().size(), 12u);
}

// No timer in the gun: the throwing animation's event fires it, one volley per cycle of the throw
// state's length divided by the fire rate.
TEST_F(GunTest, TheThrowingAnimationFiresOneVolleyPerCycle) {
  float length = 0.0f;
  for (const auto& state : animator->controller()->states())
    if (state.name == "Throw") length = state.length;
  ASSERT_GT(length, 0.0f);
  for (float fireRate : {1.25f, 0.5f}) {
    SCOPED_TRACE(fireRate);
    player->SetFireRate(fireRate);
    animator->Play("Idle");
    animator->SetTrigger("Run");
    animator->SetTrigger("Throw");
    const std::size_t before = Sounds("Shot");
    runner.RunSeconds(5.0);
    const auto voices = recording.VoicesOf("Shot");
    const double cycle = length / fireRate;
    ASSERT_GE(voices.size() - before, static_cast<std::size_t>(5.0 / cycle) - 1);
    ASSERT_LE(voices.size() - before, static_cast<std::size_t>(5.0 / cycle) + 1);
    for (std::size_t i = before + 1; i < voices.size(); ++i)
      EXPECT_NEAR(voices[i]->startTime - voices[i - 1]->startTime, cycle, kFrame + 1e-6);
  }
}

TEST_F(GunTest, AVolleyBeyondItsSpawnPointsStopsWithAnErrorAndKeepsTheRestPooled) {
  gun->gunsT = {points[0]};
  gun->SetBulletsShot(2);
  EXPECT_THROW(gun->Shoot(), MissingReference);
  EXPECT_EQ(Flying().size(), 1u);
  EXPECT_EQ(gun->bullets.size(), 59u);  // the second bullet stayed in the pool
}

// However many volleys are asked for, the pool grows to its cap and no further; what is asked past
// it is not fired, and firing works again once bullets come home.
TEST_F(GunTest, ThePoolGrowsToItsCapAndAVolleyPastItIsNotFired) {
  gun->SetBulletsShot(3);
  for (int i = 0; i < 1000; ++i) gun->Shoot();
  EXPECT_EQ(AllBullets().size(), static_cast<std::size_t>(Gun::MAX_POOL_SIZE));
  EXPECT_EQ(Flying().size(), static_cast<std::size_t>(Gun::MAX_POOL_SIZE));
  runner.RunSeconds(2.5);
  ASSERT_GE(gun->bullets.size(), 3u);
  const std::size_t flying = Flying().size();
  gun->Shoot();
  EXPECT_EQ(Flying().size(), flying + 3);
  EXPECT_EQ(AllBullets().size(), static_cast<std::size_t>(Gun::MAX_POOL_SIZE));
}

// A fire-rate gate of a million: the throwing animation runs at the capped rate, and with a triple
// volley the bullets in flight stay inside the pool's cap, so every frame ends.
TEST_F(GunTest, AnAbsurdFireRateThrowsAtTheCappedRateWithinThePool) {
  player->SetFireRate(1.0e6f);
  gun->SetBulletsShot(3);
  animator->Play("Idle");
  animator->SetTrigger("Run");
  animator->SetTrigger("Throw");
  std::size_t most = 0;
  for (int frame = 0; frame < 300; ++frame) {
    runner.RunFrames(1);
    most = std::max(most, Flying().size());
  }
  EXPECT_GT(most, static_cast<std::size_t>(Gun::POOL_SIZE));                     // it does fire fast
  EXPECT_LT(AllBullets().size(), static_cast<std::size_t>(Gun::MAX_POOL_SIZE));  // never at the guard
}

}  // namespace
