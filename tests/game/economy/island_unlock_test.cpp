#include <map>
#include <vector>

#include "engine/anim/animator.h"
#include "tests/game/economy/island_fixture.h"

using islandtest::IslandScene;
using islandtest::Item;

namespace {

constexpr float kSignX = 5.0f;

class IslandUnlock : public IslandScene {
 protected:
  // Stands the character on the sign and records each frame's deposit (at most one physics step a frame).
  // Deposits are read off the counter, since the save's are cleared by a biome advance.
  std::vector<int> StandOnSign(int id, int frames) {
    std::vector<int> deposits;
    int before = Wood();
    auto record = [&] {
      if (Wood() != before) deposits.push_back(before - Wood());
      before = Wood();
    };
    WalkAlongXTo(kSignX, record);
    for (int i = 0; i < frames && !Sign(id).isUnlocked; ++i) {
      Frames(1);
      record();
    }
    return deposits;
  }
  static float Scale(const engine::Ref<engine::anim::Animator>& a) { return a->transform().localScale().x; }
};

TEST_F(IslandUnlock, StandingOnASignPaysInGrowingDepositsUnlocksSavesAndAdvancesTheBiome) {
  Island& island = BuildIsland({{0, "BonusWood", 50, 4, {kSignX, 0, 0}}});
  SetWood(100);
  const std::vector<int> deposits = StandOnSign(0, 600);

  // A deposit every second 0.02 s step; one more wood per deposit for each 0.5 s of contact; the last
  // deposit cut to what is still missing: 13 x 1, 13 x 2, then 3 + 3 + 3 and the last 2.
  std::vector<int> expected(13, 1);
  expected.insert(expected.end(), 13, 2);
  expected.insert(expected.end(), {3, 3, 3, 2});
  EXPECT_EQ(deposits, expected);
  EXPECT_EQ(Wood(), 50);
  EXPECT_EQ(Sign(0).currCost, 0);
  EXPECT_EQ(Shown(Sign(0).costUI), "0");
  EXPECT_EQ(island.currWoodForNextBiome, 0);
  EXPECT_TRUE(sparks->isPlaying());

  // The bonus is granted and shown, the save is written, and the hills give way to the desert with the
  // saved deposits cleared.
  EXPECT_TRUE(Sign(0).isUnlocked);
  EXPECT_EQ(PlayerSave::GetStartWoodBonus(), 4);
  EXPECT_EQ(island.bonusWood->currentValue, 4);
  EXPECT_TRUE(SaveFileWritten());
  EXPECT_EQ(island.UnlocksCount, 0);
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Desert);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_0), 0);

  // Standing on: nothing more is taken.
  Frames(60);
  EXPECT_EQ(Wood(), 50);
}

// The pad is what the player aims at: feet on its rim or a corner pay as fast as in its middle.
TEST_F(IslandUnlock, StandingOnAPadsEdgeDepositsAsItsMiddleDoes) {
  BuildIsland({{0, "BonusWood", 5000, 1, {kSignX, 0, 0}}});
  UnlockableSign& sign = Sign(0);
  auto takenStandingAt = [&](glm::vec2 offset) {
    controller->SetEnabled(false);
    character->transform().SetPosition({kSignX + offset.x, 0, offset.y});
    controller->SetEnabled(true);
    sign.depositAmount = 1;
    sign.elapsedTime = sign.elapsedTimeSinceEnter = 0.0f;
    SetWood(1000);
    Frames(60);
    const int taken = 1000 - Wood();
    controller->SetEnabled(false);
    character->transform().SetPosition({-20, 0, 0});
    controller->SetEnabled(true);
    Frames(2);
    return taken;
  };
  const int middle = takenStandingAt({0, 0});
  ASSERT_GT(middle, 0);
  constexpr float kRim = 1.2f;  // half the pad's side
  for (glm::vec2 at : {glm::vec2(kRim, 0), glm::vec2(-kRim, 0), glm::vec2(0, kRim), glm::vec2(0, -kRim),
                       glm::vec2(kRim, kRim), glm::vec2(-kRim, -kRim)}) {
    SCOPED_TRACE(testing::Message() << "feet at " << at.x << ", " << at.y);
    EXPECT_EQ(takenStandingAt(at), middle);
  }
  EXPECT_EQ(takenStandingAt({kRim + 1.0f, 0}), 0) << "a step off the pad pays nothing";
}

TEST_F(IslandUnlock, TheItemShowsUpAFewTenthsAfterTheSignStartsToVanish) {
  BuildIsland({{0, "BonusWood", 1, 1, {kSignX, 0, 0}}});
  WalkAlongXTo(kSignX);  // nothing to pay with yet
  SetWood(1);
  for (int i = 0; i < 10 && !Sign(0).isUnlocked; ++i) Frames(1);
  ASSERT_TRUE(Sign(0).isUnlocked);
  const engine::Ref<engine::anim::Animator> item = Sign(0).unlockableAnim;
  Frames(30);  // 0.5 s: the sign has folded away, the item not yet come
  EXPECT_LT(Scale(Sign(0).signAnim), 0.05f);
  EXPECT_FLOAT_EQ(Scale(item), 0.0f);
  Frames(60);
  EXPECT_NEAR(Scale(item), 1.0f, 1e-3f);
}

TEST_F(IslandUnlock, OnlyTheLastItemAdvancesTheBiomeAndNeverPastSnow) {
  const std::map<BiomeType, BiomeType> next = {
      {BiomeType::Hills, BiomeType::Desert}, {BiomeType::Desert, BiomeType::Snow}, {BiomeType::Snow, BiomeType::Snow}};
  for (auto [biome, after] : next) {
    SCOPED_TRACE(static_cast<int>(biome));
    PlayerSave::saveData.Biome = static_cast<int>(biome);
    PlayerSave::Deposit(ID::ID_7, 3);  // an earlier visit's deposit on another item
    Island& island = BuildIsland({{1, "BonusWood", 2, 1, {kSignX, 0, 0}}, {7, "OfflineEarnings", 9, 1, {0, 0, 40}}});
    EXPECT_EQ(Shown(Sign(7).costUI), "6");
    SetWood(2);
    StandOnSign(1, 120);
    ASSERT_TRUE(Sign(1).isUnlocked);
    EXPECT_EQ(island.UnlocksCount, 1);
    EXPECT_EQ(PlayerSave::GetCurrentBiome(), biome);
    Sign(7).Unlock();
    EXPECT_EQ(island.UnlocksCount, 0);
    EXPECT_EQ(PlayerSave::GetCurrentBiome(), after);
    EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_7), after == biome ? 3 : 0);
    engine::Destroy(&island.gameObject());
    Frames(1);  // the character stays where the next island's sign will stand
  }
}

TEST_F(IslandUnlock, SavedDepositsLowerThePriceAndTheBiomePictureBeforeTheFirstFrame) {
  PlayerSave::Deposit(ID::ID_3, 40);
  PlayerSave::Deposit(ID::ID_4, 30);  // covers its price: unlocked in an earlier visit
  Island& island = BuildIsland({{3, "BonusWood", 100, 5, {0, 0, 40}},
                                {4, "OfflineEarnings", 30, 7, {0, 0, 50}},
                                {5, "BonusWood", 70, 1, {0, 0, 60}}});
  EXPECT_EQ(Sign(3).currCost, 60);
  EXPECT_EQ(Shown(Sign(3).costUI), "60");
  EXPECT_EQ(island.currWoodForNextBiome, 200 - 70);
  EXPECT_FLOAT_EQ(ui->biomeImageFiller->fillAmount(), 70.0f / 200.0f);
  EXPECT_FLOAT_EQ(island.GetFillAmount(), 70.0f / 200.0f);
  // The paid item stands unlocked, counts as unlocked, and grants nothing again.
  EXPECT_TRUE(Sign(4).isUnlocked);
  EXPECT_EQ(island.UnlocksCount, 2);
  EXPECT_EQ(PlayerSave::GetOfflineEarningsBonus(), 0);
  EXPECT_FALSE(SaveFileWritten());
  Frames(30);
  EXPECT_NEAR(Sign(4).unlockableAnim->transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(IslandUnlock, ADepositThatDoesNotFitShrinksOneAStepAndAnEmptyCounterRetriesAtSizeOne) {
  BuildIsland({{0, "BonusWood", 50, 1, {0, 0, 40}}});
  UnlockableSign& sign = Sign(0);
  SetWood(3);
  sign.depositAmount = 5;
  sign.elapsedTime = 0.01f;
  sign.DepositStep(0.02f);  // tries 5
  EXPECT_EQ(Wood(), 3);
  EXPECT_EQ(sign.depositAmount, 4);
  sign.DepositStep(0.02f);  // at once, tries 4
  EXPECT_EQ(Wood(), 3);
  EXPECT_EQ(sign.depositAmount, 3);
  sign.DepositStep(0.02f);  // at once, takes 3
  EXPECT_EQ(Wood(), 0);
  EXPECT_EQ(sign.currCost, 47);
  std::filesystem::remove(engine.app.dataPath + "/_" + PlayerSave::PLAYER_SAVE_NAME +
                          ".xifer");  // the empty counter's save

  // Nothing left: every interval tries a single piece; nothing is paid or saved.
  for (int i = 0; i < 100; ++i) sign.DepositStep(0.02f);
  EXPECT_EQ(sign.depositAmount, 1);
  EXPECT_EQ(sign.currCost, 47);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_0), 3);
  EXPECT_FALSE(SaveFileWritten());
}

TEST_F(IslandUnlock, AnOfflineEarningsItemRaisesTheBonusSignsShownValueByItsReward) {
  islandtest::Bonuses b;
  b.offline =
      R"({"BaseCost": 30, "CostMultiplier": 15, "BaseValue": 10, "ValueMultiplier": 5, "position": [30, 0, 0]})";
  Island& island = BuildIsland({{0, "OfflineEarnings", 1, 5, {kSignX, 0, 0}}, {1, "BonusWood", 1, 1, {0, 0, 40}}}, b);
  EXPECT_EQ(Shown(island.bonusOfflineEarnings->valueUI), "10/h");
  SetWood(1);
  StandOnSign(0, 120);
  ASSERT_TRUE(Sign(0).isUnlocked);
  EXPECT_EQ(PlayerSave::GetOfflineEarningsBonus(), 5);
  EXPECT_EQ(Shown(island.bonusOfflineEarnings->valueUI), "15/h");
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Hills);  // one item still locked
}

TEST_F(IslandUnlock, ItemLabelsShowTheRewardPerHourInTheLanguageAndTheCurrencyIcon) {
  struct Case {
    bool russian;
    const char* bonus;
    const char* label;
  };
  for (const Case& c : {Case{false, "OfflineEarnings", "+5/h"}, Case{true, "OfflineEarnings", "+5/час"},
                        Case{false, "BonusWood", "+5"}, Case{true, "BonusWood", "+5"}}) {
    SCOPED_TRACE(c.label);
    TranslationManager::IsRussian = c.russian;
    TranslationManager::staticRussianFont = c.russian ? TranslationManager::LoadRussianFont() : nullptr;
    Island& island = BuildIsland({{0, c.bonus, 10, 5, {0, 0, 40}}});
    engine::GameObject& canvas = *Sign(0).gameObject().FindChild("Sign/Canvas");
    EXPECT_EQ(canvas.FindChild("Reward/Amount")->GetComponent<engine::ui::Text>()->text, c.label);
    const bool money = std::string(c.bonus) == "OfflineEarnings";
    EXPECT_EQ(canvas.FindChild("Reward/Icon")->GetComponent<engine::ui::Image>()->sprite,
              money ? ui->moneySprite : ui->woodSprite);
    auto* title = canvas.FindChild("Title")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(title->font, c.russian ? TranslationManager::staticRussianFont : nullptr);
    EXPECT_EQ(Sign(0).GetComponent<UnlockableInitializer>(), nullptr);  // removed itself
    engine::Destroy(&island.gameObject());
    Frames(1);
  }
}

}  // namespace
