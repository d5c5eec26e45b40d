// A save whose members sit at the int range's edge, played in the loaded game scene: every shown
// number, price, reward and bonus stays at the edge instead of wrapping (the sanitizer build aborts
// on any signed overflow, which is how these faults first showed).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/saturate.h"
#include "game/economy/damage_shop.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/offline_earnings_window.h"
#include "game/economy/reward_bar.h"
#include "game/flow/game_manager.h"
#include "game/run/run_progress_bar.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/widgets/value_ui.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

// The largest int, so adding even 1 to it overflows. Each test puts it in the save and expects it
// back unchanged from the code that adds to it or multiplies it.
constexpr int kMax = engine::kIntMax;
const std::string kMaxText = "2147483647";

struct EdgeScene : scenetest::GameSceneTest {
  // The change is applied to the save before the scene loads, because the tests read values such
  // as moneyPickValue and the starting wood straight after this call, with no refresh of their
  // own.
  void Load(const std::function<void()>& change) {
    WithSave(change);
    e.LoadScene(GAME_SCENE);
    ASSERT_TRUE(GameUIManager::Instance);
    runner.RunFrames(3);
  }
  // Widening the hours to 64 bits comes before the multiplication, so the product never passes
  // through int. Five hours is 18000 seconds, which is then scaled to ticks. The new date keeps
  // the kind of the current one.
  static void LastSavedHoursAgo(int hours) {
    const DateTime now = PlayerSave::Now();
    PlayerSave::saveData.LastSaveDate =
        *DateTime::FromTicks(now.ticks() - std::int64_t{hours} * 3600 * DateTime::TICKS_PER_SECOND, now.kind());
  }
};

TEST_F(EdgeScene, TheLastLevelShowsItselfAsNextAndPaysTheLargestRewardWithoutWrapping) {
  Load([] {
    PlayerSave::saveData.Level = kMax;
    // Not zero on purpose: claiming the largest reward on top of 5 would pass the limit, so the
    // balance check at the end covers the addition too.
    PlayerSave::saveData.Money = 5;
  });
  EXPECT_EQ(RunProgressBar::Instance->currentLevelText->text, kMaxText);
  EXPECT_EQ(RunProgressBar::Instance->nextLevelText->text, kMaxText);
  EXPECT_EQ(InventoryManager::Instance->moneyPickValue, kMax);
  GameManager::Instance->GameWin();
  runner.Step();
  RewardBar* bar = GameUIManager::Instance->gameWinWindow->GetComponentInChildren<RewardBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->currRewardAmount, kMax);
  // The multiplier starts at 1, where the reward text would prove nothing. The loop waits up to
  // 240 steps for a larger one. Doubling 2147483647 in 32 bits would wrap to -2.
  for (int i = 0; i < 240 && bar->currMul == 1; ++i) runner.Step();
  ASSERT_GT(bar->currMul, 1);
  EXPECT_EQ(bar->rewardText->text, kMaxText);
  bar->ClaimButtonFree();
  EXPECT_EQ(PlayerSave::GetMoney(), kMax);
}

TEST_F(EdgeScene, TheLastDamageLevelCostsTheLargestPriceAndBuyingItKeepsTheLevel) {
  Load([] {
    PlayerSave::saveData.DamageLevel = kMax;
    // The money equals the price exactly, so the purchase goes through and leaves 0.
    PlayerSave::saveData.Money = kMax;
  });
  DamageShop& shop = *GameUIManager::Instance->damageShop;
  EXPECT_EQ(shop.currentLevelText->text, kMaxText);
  EXPECT_EQ(shop.nextLevelText->text, kMaxText);
  EXPECT_EQ(shop.currPrice, kMax);
  EXPECT_EQ(shop.priceText->text, kMaxText);
  shop.BuyClick();
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(PlayerSave::GetDamageLevel(), kMax);
  runner.RunFrames(3);
}

TEST_F(EdgeScene, BonusesAtTheLimitStartTheRunWithTheLargestWoodAndOfferTheLargestEarnings) {
  Load([] {
    PlayerSave::saveData.StartWoodBonus = kMax;
    PlayerSave::saveData.OfflineEarningsBonus = kMax;
    LastSavedHoursAgo(5);
  });
  EXPECT_EQ(InventoryManager::Instance->GetWood(), kMax);
  EXPECT_EQ(InventoryManager::Instance->woodUI->valueText->text, kMaxText);
  const OfflineEarningsWindow& offer = *GameUIManager::Instance->offlineEarningsWindow;
  EXPECT_TRUE(offer.gameObject().activeSelf());
  EXPECT_EQ(offer.earnings, kMax);
}

}  // namespace
