#include <chrono>

#include "engine/ui/text.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/offline_earnings_window.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

using scenetest::GameSceneTest;

namespace {

class IslandInTheGame : public GameSceneTest {
 protected:
  // Closes the game and opens it again `later`: only the save file carries over.
  void ReopenAfter(std::chrono::minutes later) {
    start_ += later;
    e.PinClock(start_);
    PlayerSave::ResetForTests();
    Load();
  }
  // A scene load and its first frame, before which the island's signs start.
  void Load() {
    e.LoadScene(GAME_SCENE);
    runner.RunFrames(1);
  }
  OfflineEarningsWindow& Offer() const { return *GameUIManager::Instance->offlineEarningsWindow; }
  bool OfferShown() const { return Offer().gameObject().activeSelf(); }
  bool OfflineMessageShown() const { return GameUIManager::Instance->offlineWindow->activeSelf(); }
  std::chrono::system_clock::time_point start_ = std::chrono::system_clock::now();
};

TEST_F(IslandInTheGame, APlayerBackAfterFiveHoursIsOfferedFiveHoursOfEarningsOnce) {
  e.PinClock(start_);
  Load();  // the first play writes the save
  ASSERT_TRUE(Island::Instance);
  const int hourly = Island::Instance->bonusOfflineEarnings->currentValue;
  ASSERT_GT(hourly, 0);
  EXPECT_FALSE(OfferShown());

  ReopenAfter(std::chrono::minutes(5 * 60 + 20));
  ASSERT_TRUE(OfferShown());
  EXPECT_EQ(Offer().earnings, 5 * hourly);
  EXPECT_EQ(Offer().earningsText->text, "You've earned " + std::to_string(5 * hourly) + " while you were offline!");
  const int money = PlayerSave::GetMoney();
  Offer().ClaimButton();
  EXPECT_EQ(PlayerSave::GetMoney(), money + 5 * hourly);
  runner.RunFrames(30);
  EXPECT_FALSE(OfferShown());

  // Neither the next scene load nor the next start of the game pays the same hours again.
  Load();
  EXPECT_FALSE(OfferShown());
  ReopenAfter(std::chrono::minutes(10));
  EXPECT_FALSE(OfferShown());
}

TEST_F(IslandInTheGame, WithoutInternetTheOfflineMessageOpensInsteadAndNothingIsPaid) {
  e.PinClock(start_);
  Load();
  e.app.internetReachability = engine::NetworkReachability::NotReachable;
  ReopenAfter(std::chrono::minutes(3 * 60));
  EXPECT_TRUE(OfflineMessageShown());
  EXPECT_FALSE(OfferShown());
}

TEST_F(IslandInTheGame, TheStartingWoodSignFillsTheRunsCounterAtEveryLoad) {
  Load();
  ASSERT_TRUE(Island::Instance);
  const int start = Island::Instance->bonusWood->currentValue;
  EXPECT_GT(start, 0);
  EXPECT_EQ(InventoryManager::Instance->GetWood(), start);
  Load();
  EXPECT_EQ(InventoryManager::Instance->GetWood(), start);
}

}  // namespace
