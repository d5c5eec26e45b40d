#include <gtest/gtest.h>

#include <limits>

#include "game/core/singleton.h"
#include "tests/game/run/run_fixture.h"

namespace {

using runtest::RunScene;

class PlayerStatsTest : public RunScene {};

// Fire rate 1.25 + 0.025 per level, damage 4 + 0.35 per level, both handed on by InitMe.
TEST_F(PlayerStatsTest, InitMeComputesTheStatsFromTheUpgradeLevelsAndArmsTheGun) {
  struct Case {
    int fireRateLevel, damageLevel;
    float fireRate, damage;
  };
  const Case cases[] = {{0, 0, 1.25f, 4.0f}, {1, 1, 1.275f, 4.35f}, {10, 10, 1.5f, 7.5f}, {30, 20, 2.0f, 11.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.fireRateLevel << "/" << c.damageLevel);
    PlayerSave::saveData.FireRateLevel = c.fireRateLevel;
    PlayerSave::saveData.DamageLevel = c.damageLevel;
    player->InitMe();
    EXPECT_FLOAT_EQ(player->GetFireRate(), c.fireRate);
    EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), c.fireRate);
    EXPECT_FLOAT_EQ(player->GetDamage(), c.damage);
    EXPECT_FLOAT_EQ(gun->damage, c.damage);
    EXPECT_GE(updates->updatables.IndexOf(gun), 0);
  }
  EXPECT_EQ(updates->len, 1);  // the gun once, however often it was armed
  EXPECT_EQ(gun->bulletsShot, 1);
}

TEST_F(PlayerStatsTest, SettersBringValuesUpToTheirLowerLimitsOnly) {
  player->InitMe();
  player->SetFireRate(0.3f);
  EXPECT_FLOAT_EQ(player->GetFireRate(), 0.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), 0.5f);
  player->SetFireRate(3.0f);
  EXPECT_FLOAT_EQ(player->GetFireRate(), 3.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), 3.0f);

  player->SetDamage(2.5f);
  EXPECT_FLOAT_EQ(player->GetDamage(), 4.0f);
  EXPECT_FLOAT_EQ(gun->damage, 4.0f);
  player->SetDamage(4.2f);
  EXPECT_FLOAT_EQ(player->GetDamage(), 4.2f);
  EXPECT_FLOAT_EQ(gun->damage, 4.2f);

  player->SetWalkSpeed(0.0f);
  player->SetChopSpeed(-3.0f);
  EXPECT_FLOAT_EQ(player->GetWalkSpeed(), 1.0f);
  EXPECT_FLOAT_EQ(player->GetChopSpeed(), 1.0f);
  player->SetWalkSpeed(7.5f);
  player->SetChopSpeed(1.0f);
  EXPECT_FLOAT_EQ(player->GetWalkSpeed(), 7.5f);
  EXPECT_FLOAT_EQ(player->GetChopSpeed(), 1.0f);
}

// A purchase recomputes the stat: the fire rate reaches the animation at once, the damage only the
// player (the gun keeps its copy until the next gate or level load).
// What gates a million strong would make of the stats: each stops at its upper limit.
TEST_F(PlayerStatsTest, SettersKeepAbsurdValuesWithinTheirUpperLimits) {
  player->InitMe();
  player->SetFireRate(1.0e6f);
  EXPECT_FLOAT_EQ(player->GetFireRate(), Player::MAX_FIRE_RATE);
  EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), Player::MAX_FIRE_RATE);
  player->SetDamage(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(gun->damage, Player::MAX_DAMAGE);
  gun->SetBulletsShot(200);
  EXPECT_EQ(gun->bulletsShot, Gun::MAX_VOLLEY);
  gun->SetBulletsShot(0);
  EXPECT_EQ(gun->bulletsShot, 1);
}

TEST_F(PlayerStatsTest, UpgradePurchasesRecomputeStatsButLeaveTheGunsDamage) {
  player->InitMe();
  PlayerSave::saveData.FireRateLevel = 20;
  PlayerSave::saveData.DamageLevel = 10;
  player->UpdateFireRate();
  player->UpdateDamage();
  EXPECT_FLOAT_EQ(player->GetFireRate(), 1.75f);
  EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), 1.75f);
  EXPECT_FLOAT_EQ(player->GetDamage(), 7.5f);
  EXPECT_FLOAT_EQ(gun->damage, 4.0f);

  // No lower limit in the recomputation itself.
  PlayerSave::saveData.DamageLevel = -5;
  player->UpdateDamage();
  EXPECT_FLOAT_EQ(player->GetDamage(), 2.25f);
}

TEST_F(PlayerStatsTest, ShotGatesSetTheVolleySize) {
  player->SetTripleShot();
  EXPECT_EQ(gun->bulletsShot, 3);
  player->SetDoubleShot();
  EXPECT_EQ(gun->bulletsShot, 2);
}

TEST_F(PlayerStatsTest, ManagedAwakePublishesTheOnePlayerAndSelfReadsGoneAfterDestruction) {
  EXPECT_EQ(Player::Self.get(), player);
  engine::Destroy(character);
  Frames(1);
  EXPECT_FALSE(Player::Self);
}

TEST_F(PlayerStatsTest, AnOperationMissingItsGunStopsWithAMissingReference) {
  player->gun = nullptr;
  EXPECT_THROW(player->SetDoubleShot(), MissingReference);
  EXPECT_THROW(player->InitMe(), MissingReference);
  // The stats computed before the gun was needed are kept.
  EXPECT_FLOAT_EQ(player->GetFireRate(), 1.25f);
}

}  // namespace
