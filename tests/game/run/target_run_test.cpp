// Destructible targets in a run scene: broken by the character's own volleys, collected once by
// running over the drop, deadly while they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/run/move_obstacle.h"
#include "tests/game/run/target_fixture.h"

namespace {

using runtest::TargetScene;

class TargetRunTest : public TargetScene {
 protected:
  void Throw() {
    animator->SetTrigger("Run");
    animator->SetTrigger("Throw");
  }
  bool Registered(IUpdatable* u) const { return updates->updatables.IndexOf(u) >= 0; }
};

// A damage of 7.99 deals 7: health 15 takes three volleys (15 → 8 → 1 → 0), where whole-float damage
// would take two. Bullets that fly on through the broken target's trigger collect nothing.
TEST_F(TargetRunTest, VolleysBreakATargetWithTruncatedDamageAndItsDropIsCollectedOnce) {
  player->InitMe();
  gun->SetDamage(7.99f);
  DropBase& target = Target({.type = DropType::Wood, .dropAmount = 9, .health = 15, .z = 10.0f});
  Frames(1);
  EXPECT_EQ(target.healthText->text, "15");
  EXPECT_EQ(target.dropAmountText->text, "9");
  EXPECT_TRUE(Registered(&target));

  Throw();
  std::vector<std::string> shown{target.healthText->text};
  ASSERT_TRUE(runner.RunUntil(
      [&] {
        if (target.healthText->text != shown.back()) shown.push_back(target.healthText->text);
        return target.health == 0;
      },
      600));
  EXPECT_EQ(shown, (std::vector<std::string>{"15", "8", "1", "0"}));
  EXPECT_EQ(Sounds("Shot"), 3u);
  EXPECT_EQ(Sounds("DropBaseBreak"), 1u);
  EXPECT_FALSE(target.completeBase->activeSelf());
  EXPECT_TRUE(target.brokenPieces->gameObject().activeSelf());
  EXPECT_FALSE(Registered(&target));
  // The last hit was shown where the bullet struck, at the depth of hitPosZ.
  EXPECT_FLOAT_EQ(hitBurst->transform().position().z, 9.7f);
  EXPECT_TRUE(hitBurst->isPlaying());

  // The drop falls and stops spinning; the pieces fly up and out.
  const glm::vec3 dropAt = target.dropT->transform().position();
  const glm::quat dropTurn = target.dropT->transform().rotation();
  std::vector<float> pieceY;
  for (auto& piece : target.brokenPieces->rigidbodies) pieceY.push_back(piece->transform().position().y);
  // Each piece's impulse lifts it by at least 1.5 × 1.45 units per second (mass 1).
  Frames(10);
  for (std::size_t i = 0; i < pieceY.size(); ++i) {
    EXPECT_GT(target.brokenPieces->rigidbodies[i]->transform().position().y, pieceY[i]) << i;
    EXPECT_GT(glm::length(target.brokenPieces->rigidbodies[i]->velocity()), 0.1f) << i;
  }
  Frames(20);  // half a second of free fall: 1.2 units
  EXPECT_LT(target.dropT->transform().position().y, dropAt.y - 0.5f);
  EXPECT_NEAR(target.dropT->transform().position().z, dropAt.z, 1e-3f);
  EXPECT_NEAR(glm::abs(glm::dot(target.dropT->transform().rotation(), dropTurn)), 1.0f, 1e-4f);
  Frames(60);  // further volleys pass through the trigger
  EXPECT_EQ(Wood(), 0);

  RunForward(11.0f);
  EXPECT_EQ(Wood(), 9);
  EXPECT_EQ(Sounds("MoneyPick"), 1u);
  EXPECT_FALSE(OwnTrigger(target).enabled());
  Frames(2);
  EXPECT_EQ(target.dropT->GetComponent<engine::anim::Animator>()->currentStateName(), "Despawning");

  // Back out and in again: the trigger is off, nothing more is given.
  controller->Move({0.0f, 0.0f, -4.0f});
  Frames(2);
  RunForward(4.0f);
  EXPECT_EQ(Wood(), 9);
  EXPECT_EQ(Sounds("MoneyPick"), 1u);
}

// The pieces fly for 1.5 s, then shrink to nothing over 0.8 s; they stay in the scene.
TEST_F(TargetRunTest, BrokenPiecesShrinkAwayAfterTheirFlight) {
  DropBase& target = Target({.health = 1});
  Frames(1);
  target.TakeDamage(5, {0.0f, 1.0f});
  BrokenPieces& pieces = *target.brokenPieces;
  runner.RunSeconds(1.45);
  EXPECT_FALSE(Registered(&pieces));
  EXPECT_EQ(pieces.rigidbodies[0]->transform().localScale(), glm::vec3(100.0f));
  runner.RunSeconds(0.45);  // 0.4 s into the shrink
  ASSERT_TRUE(Registered(&pieces));
  EXPECT_NEAR(pieces.rigidbodies[0]->transform().localScale().x, 100.0f * (1.0f - 0.4f * 1.25f), 3.0f);
  runner.RunSeconds(0.5);
  EXPECT_FALSE(Registered(&pieces));
  for (auto& piece : pieces.rigidbodies) {
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->transform().localScale(), glm::vec3(0.0f));
  }
}

// Running into a target that still stands ends the run in death, and the game-over window opens a
// quarter of a second later; the target stays as it was.
TEST_F(TargetRunTest, RunningIntoAStandingTargetKillsTheCharacter) {
  LoadSave();
  AddGameUIManager();
  AddGameManager();
  player->InitMe();
  DropBase& target = Target({.type = DropType::Money, .dropAmount = 3, .health = 1, .z = 6.0f});
  Frames(1);
  player->StartGame();
  animator->ResetTrigger("Throw");  // run without throwing, so nothing breaks the target first
  ASSERT_TRUE(Registered(movement));
  const int money = PlayerSave::GetMoney();

  ASSERT_TRUE(runner.RunUntil([&] { return !Registered(movement); }, 120));
  const float stoppedAt = character->transform().position().z;
  EXPECT_FALSE(GameOverShown());
  runner.RunSeconds(0.2);
  EXPECT_FALSE(GameOverShown());
  runner.RunSeconds(0.1);
  EXPECT_TRUE(GameOverShown());
  // The capsule's front (radius 0.5) met the trigger's back face at z = 5.5.
  EXPECT_NEAR(stoppedAt, 5.0f, 0.2f);
  Frames(40);
  EXPECT_FLOAT_EQ(character->transform().position().z, stoppedAt);
  EXPECT_EQ(animator->currentStateName(), "Dead");
  EXPECT_EQ(target.health, 1);
  EXPECT_TRUE(target.completeBase->activeSelf());
  EXPECT_TRUE(OwnTrigger(target).enabled());
  EXPECT_EQ(PlayerSave::GetMoney(), money);
  EXPECT_EQ(Sounds("MoneyPick"), 0u);
}

// Damage equal to the remaining health breaks; one less leaves health 1; a broken target still takes
// hits, and each one breaks it again.
TEST_F(TargetRunTest, DamageAtTheEdgesAndOnABrokenTarget) {
  DropBase& target = Target({.health = 5});
  Frames(1);
  target.TakeDamage(4, {0.5f, 1.5f});
  EXPECT_EQ(target.health, 1);
  EXPECT_EQ(target.healthText->text, "1");
  EXPECT_TRUE(target.completeBase->activeSelf());
  EXPECT_EQ(hitBurst->transform().position(), glm::vec3(0.5f, 1.5f, 9.7f));
  target.TakeDamage(1, {0.0f, 1.0f});
  EXPECT_EQ(target.health, 0);
  EXPECT_FALSE(target.completeBase->activeSelf());
  target.TakeDamage(3, {0.0f, 1.0f});
  EXPECT_EQ(target.health, 0);
  EXPECT_EQ(target.healthText->text, "0");
  EXPECT_EQ(Sounds("DropBaseBreak"), 2u);
}

TEST_F(TargetRunTest, AMovingTargetStopsWhereItBreaks) {
  DropBase& target = Target({.health = 4});
  target.gameObject().AddComponent<MoveObstacle>();
  Frames(20);
  const float x = target.transform().position().x;
  EXPECT_GT(std::abs(x), 0.5f);
  target.TakeDamage(4, {x, 1.0f});
  Frames(20);
  EXPECT_FLOAT_EQ(target.transform().position().x, x);
}

// With the values off the level, the scene's values are shown through the short number texts.
TEST_F(TargetRunTest, SceneValuesAreShownAsShortNumbers) {
  DropBase& target = Target({.type = DropType::Money, .dropAmount = 1500, .health = 2500000});
  Frames(1);
  EXPECT_EQ(target.dropAmount, 1500);
  EXPECT_EQ(target.dropAmountText->text, "1.5K");
  EXPECT_EQ(target.healthText->text, "2.5M");
}

// Level-based values: level 1 targets fall to one bullet of damage 4; a negative offset can leave a
// wood target with no health at all, broken by its first hit.
TEST_F(TargetRunTest, ProgressiveTargetsTakeTheirValuesFromTheSavedLevel) {
  struct Case {
    int level, dropOffset, healthOffset;
    DropType type;
    int dropAmount, health;
  };
  const Case cases[] = {{1, 0, 0, DropType::Money, 3, 2},    {1, 0, 0, DropType::Wood, 5, 2},
                        {10, 0, 0, DropType::Money, 14, 15}, {10, 0, 0, DropType::Wood, 17, 13},
                        {10, 2, -3, DropType::Wood, 20, 9},  {3, -1, -4, DropType::Wood, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " type " << int(c.type));
    PlayerSave::saveData.Level = c.level;
    DropBase& target = Target({.type = c.type,
                               .dropAmount = 999,
                               .health = 999,
                               .progressive = true,
                               .levelChangedToDrop = c.dropOffset,
                               .levelChangedToHealth = c.healthOffset});
    Frames(1);
    EXPECT_EQ(target.dropAmount, c.dropAmount);
    EXPECT_EQ(target.health, c.health);
    EXPECT_EQ(target.dropAmountText->text, std::to_string(c.dropAmount));
    EXPECT_EQ(target.healthText->text, std::to_string(c.health));
    target.TakeDamage(4, {0.0f, 1.0f});
    if (c.health <= 4) { EXPECT_EQ(target.health, 0); }
    engine::Destroy(&target.gameObject());
    Frames(1);
  }
}

// Money drops go to the progress store and its display.
TEST_F(TargetRunTest, AMoneyDropAddsToTheSavedMoney) {
  PlayerSave::saveData.Money = 100;
  DropBase& target = Target({.type = DropType::Money, .dropAmount = 14, .health = 1, .z = 4.0f});
  Frames(1);
  target.TakeDamage(1, {0.0f, 1.0f});
  RunForward(5.0f);
  EXPECT_EQ(PlayerSave::GetMoney(), 114);
  EXPECT_EQ(inventory->moneyUI->valueText->text, "114");
  EXPECT_EQ(Wood(), 0);
}

}  // namespace
