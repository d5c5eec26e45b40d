/*
 * Tests the island's two bonus signs, one giving starting wood and one giving earnings for time
 * spent offline. Each test sets saved levels, deposits or the last save time, builds an island
 * from JSON text, and then reads the signs' labels, the wood count and the offer window. Prices
 * and values both follow base plus multiplier times level, so the expected numbers can be worked
 * out by hand. State must be put into the save before the island is built, because the signs take
 * their first figures from it.
 */
#include <chrono>
#include <string>

#include "engine/physics/collider.h"
#include "tests/game/economy/island_fixture.h"

using islandtest::Bonuses;
using islandtest::IslandScene;

namespace {

using std::chrono::minutes;

class BonusSigns : public IslandScene {
 protected:
  // Wraps each field list in braces and appends a position. The lists must not be empty, as a
  // comma follows them. The signs stand at x = -30 and x = 30, apart from each other, until a test
  // moves one.
  static Bonuses With(const std::string& wood, const std::string& offline) {
    Bonuses b;
    b.wood = "{" + wood + ", \"position\": [-30, 0, 0]}";
    b.offline = "{" + offline + ", \"position\": [30, 0, 0]}";
    return b;
  }
  // With a value of 0 at any level, this sign adds no wood that would disturb a test of the other
  // one.
  static constexpr const char* kPlainWood =
      R"("BaseCost": 20, "CostMultiplier": 10, "BaseValue": 0, "ValueMultiplier": 0)";
  // An hourly value of 0 keeps offline earnings out of the wood tests.
  static constexpr const char* kNoOffline =
      R"("BaseCost": 20, "CostMultiplier": 10, "BaseValue": 0, "ValueMultiplier": 0)";
  bool OfferShown() const { return earnedWindow->gameObject().activeSelf(); }
  bool OfflineMessageShown() const { return ui->offlineWindow->activeSelf(); }
};

// At level 0 the sign gives 10 + 3 x 0 = 10, and the flat bonus of 5 makes 15, both in the wood
// count and on the label.
TEST_F(BonusSigns, TheStartingWoodSignAddsItsLevelsValueAndTheFlatBonusToTheRun) {
  PlayerSave::IncreaseStartWoodBonus(5);
  Island& island = BuildIsland(
      {}, With(R"("BaseCost": 20, "CostMultiplier": 10, "BaseValue": 10, "ValueMultiplier": 3)", kNoOffline));
  EXPECT_EQ(Wood(), 15);
  EXPECT_EQ(Shown(island.bonusWood->valueUI), "15");
  EXPECT_EQ(Shown(island.bonusWood->costUI), "20");
}

TEST_F(BonusSigns, PayingTheLastWoodOfALevelRaisesItAndShowsTheNextPriceAtOnce) {
  PlayerSave::LevelUpUpgrade(BonusType::BonusWood);
  PlayerSave::LevelUpUpgrade(BonusType::BonusWood);
  PlayerSave::Deposit(BonusType::BonusWood, 68);  // level 2 costs 50 + 10 x 2 = 70
  Island& island = BuildIsland(
      {}, With(R"("BaseCost": 50, "CostMultiplier": 10, "BaseValue": 4, "ValueMultiplier": 2.5)", kNoOffline));
  BonusSign& sign = *island.bonusWood;
  EXPECT_EQ(sign.currCost, 2);
  EXPECT_EQ(Shown(sign.valueUI), "9");  // 4 + 2.5 x 2
  SetWood(10);
  // Sets the size of one payment, so a single step covers exactly the 2 still owed.
  sign.depositAmount = 2;
  sign.DepositStep(0.03f);
  EXPECT_EQ(PlayerSave::GetUpgradeLevel(BonusType::BonusWood), 3);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 0);
  // Level 3 costs 50 + 10 x 3 = 80, with nothing carried over from the level before.
  EXPECT_EQ(sign.currCost, 80);
  EXPECT_EQ(Shown(sign.costUI), "80");
  EXPECT_EQ(Shown(sign.valueUI), "11");  // 4 + 7.5, truncated
  EXPECT_EQ(Wood(), 8);
  EXPECT_FALSE(SaveFileWritten());  // a level-up waits for the next save
  // The sign goes on for the next level at the size reached.
  sign.DepositStep(0.03f);
  EXPECT_EQ(sign.currCost, 78);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 2);
}

TEST_F(BonusSigns, StandingOnABonusSignPaysThroughItsTriggerWithoutTouchingTheBiome) {
  Island& island =
      BuildIsland({{0, "BonusWood", 10, 1, {0, 0, 40}}},
                  With(R"("BaseCost": 3, "CostMultiplier": 1, "BaseValue": 0, "ValueMultiplier": 1)", kNoOffline));
  // Moves the sign onto the line the player walks along, so that its trigger is what starts the
  // payments.
  island.bonusWood->transform().SetPosition({5, 0, 0});
  SetWood(7);
  WalkAlongXTo(5);
  Frames(60);
  // Level 0 costs 3 and level 1 costs 4: seven pieces buy two levels.
  EXPECT_EQ(PlayerSave::GetUpgradeLevel(BonusType::BonusWood), 2);
  EXPECT_EQ(Wood(), 0);
  // The biome's own price is still the full 10, so all the wood went to the sign.
  EXPECT_EQ(island.currWoodForNextBiome, 10);
}

// Three level-ups reach the MaxLevel of 3. The value is still 10 + 5 x 3 = 25 per hour, but the
// collider is off, so walking onto the sign costs nothing of the 50 wood.
TEST_F(BonusSigns, AtItsLastLevelASignTakesNoWoodHidesItsPriceAndStillShowsItsValue) {
  for (int i = 0; i < 3; ++i) PlayerSave::LevelUpUpgrade(BonusType::OfflineEarnings);
  // A save time of now means no whole hour has passed, so no offer is due.
  PlayerSave::saveData.LastSaveDate = PlayerSave::Now();
  Island& island = BuildIsland(
      {}, With(kPlainWood,
               R"("MaxLevel": 3, "BaseCost": 30, "CostMultiplier": 15, "BaseValue": 10, "ValueMultiplier": 5)"));
  BonusSign& sign = *island.bonusOfflineEarnings;
  EXPECT_FALSE(sign.GetComponent<engine::physics::Collider>()->enabled());
  EXPECT_FALSE(sign.costUI->gameObject().activeSelf());
  EXPECT_EQ(Shown(sign.valueUI), "25/h");
  island.bonusOfflineEarnings->transform().SetPosition({5, 0, 0});
  SetWood(50);
  WalkAlongXTo(5);
  Frames(30);
  EXPECT_EQ(Wood(), 50);
}

TEST_F(BonusSigns, TheHourSignFollowsTheLanguage) {
  TranslationManager::IsRussian = true;
  // At level 0 the value is just the base of 12; only the unit after the slash depends on the
  // language.
  PlayerSave::saveData.LastSaveDate = PlayerSave::Now();
  Island& island = BuildIsland(
      {}, With(kPlainWood, R"("BaseCost": 30, "CostMultiplier": 15, "BaseValue": 12, "ValueMultiplier": 5)"));
  EXPECT_EQ(Shown(island.bonusOfflineEarnings->valueUI), "12/час");
}

TEST_F(BonusSigns, OfflineEarningsPayTheHourlyValueForEveryWholeHourSinceTheLastSave) {
  struct Case {
    minutes ago;
    bool online;
    int offered;  // 0: no offer
  };
  // Hours are cut down, not rounded: 3 h 59 min counts as 3, and 3 x 20 = 60. Without a connection
  // there is no offer even after 10 hours, and the offline message appears instead.
  const Case cases[] = {
      {minutes(3 * 60 + 59), true, 60},
      {minutes(59), true, 0},
      {minutes(-5 * 60), true, 0},  // the clock was set back before the last save
      {minutes(10 * 60), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ago.count());
    // Both windows outlive the island, so they are closed before each case or an earlier result
    // would show through.
    earnedWindow->gameObject().SetActive(false);
    ui->offlineWindow->SetActive(false);
    engine.app.internetReachability = c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : engine::NetworkReachability::NotReachable;
    LastSavedAgo(c.ago);
    Island& island = BuildIsland(
        {}, With(kPlainWood, R"("BaseCost": 30, "CostMultiplier": 15, "BaseValue": 20, "ValueMultiplier": 5)"));
    EXPECT_EQ(OfferShown(), c.offered > 0);
    EXPECT_EQ(OfflineMessageShown(), !c.online);
    if (c.offered > 0) {
      EXPECT_EQ(earnedWindow->earnings, c.offered);
      EXPECT_EQ(earnedWindow->earningsText->text, "You've earned 60 while you were offline!");
    }
    engine::Destroy(&island.gameObject());
    // One frame lets the destruction take effect before the next island is built.
    Frames(1);
  }
}

TEST_F(BonusSigns, TheHourCountIsMeasuredFromTheSaveAsItStoodWhenTheIslandWasBuilt) {
  LastSavedAgo(minutes(5 * 60 + 10));
  Bonuses b = With(kPlainWood, R"("BaseCost": 30, "CostMultiplier": 15, "BaseValue": 7, "ValueMultiplier": 5)");
  WriteIsland(BiomeType::Hills, IslandFile({}, b));
  // Instantiated directly so that a save can be slipped in before the first frame.
  ASSERT_NE(InstantiateIsland(engine, BiomeType::Hills), nullptr);
  PlayerSave::SaveGame(false);  // the loading chain's own save, before the signs start
  Frames(1);
  ASSERT_TRUE(OfferShown());
  // Five whole hours at 7 give 35. Had the hours been counted from the save made just above, there
  // would be nothing to offer.
  EXPECT_EQ(earnedWindow->earnings, 35);
}

// The window is still open after 20 frames and shut after 24, so there is time for a second press,
// which must not pay again.
TEST_F(BonusSigns, ClaimingPaysOnceAndClosesTheWindowAfterAMoment) {
  const int money = PlayerSave::GetMoney();
  ui->ShowOfflineEarnings(120);
  ASSERT_TRUE(OfferShown());
  EXPECT_EQ(earnedWindow->earningsText->text, "You've earned 120 while you were offline!");
  earnedWindow->ClaimButton();
  earnedWindow->ClaimButton();  // a second press before it closes
  EXPECT_EQ(PlayerSave::GetMoney(), money + 120);
  Frames(20);  // 0.33 s
  EXPECT_TRUE(OfferShown());
  Frames(4);
  EXPECT_FALSE(OfferShown());
}

}  // namespace
