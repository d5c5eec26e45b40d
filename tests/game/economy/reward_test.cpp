// The win window's reward bar and the run progress bar, in the loaded game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/economy/reward_bar.h"
#include "game/flow/game_manager.h"
#include "game/run/run_progress_bar.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

TEST(RewardAmounts, AreTheLinearFormulaOfTheSavedLevelTruncated) {
  // 1.25 × level + 3.5
  for (auto [level, reward] : {std::pair{1, 4}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {10, 16}, {20, 28}, {45, 59}})
    EXPECT_EQ(RewardBar::RewardFor(level), reward) << "level " << level;
}

struct RewardScene : scenetest::GameSceneTest {
  RewardBar* bar = nullptr;
  engine::Ref<engine::GameObject> levelRoot;
  void OpenWinWindow(int level, int money) {
    WithSave([&] {
      PlayerSave::saveData.Level = level;
      PlayerSave::saveData.Money = money;
    });
    e.LoadScene(GAME_SCENE);
    ASSERT_TRUE(Level::Instance);
    levelRoot = &Level::Instance->gameObject();
    runner.Step();
    GameManager::Instance->GameWin();
    runner.Step();
    bar = GameUIManager::Instance->gameWinWindow->GetComponentInChildren<RewardBar>();
    ASSERT_NE(bar, nullptr);
  }
  bool Reloaded() const { return !levelRoot; }
  // Runs until the needle's events have set `mul`.
  void RunUntilMultiplier(int mul) {
    for (int i = 0; i < 240 && bar->currMul != mul; ++i) runner.Step();
    ASSERT_EQ(bar->currMul, mul);
  }
};

TEST_F(RewardScene, TheOfferIsTheLevelsRewardAndTheNeedleMultipliesWhatTheTextShows) {
  OpenWinWindow(10, 0);
  EXPECT_EQ(bar->currRewardAmount, 16);
  EXPECT_EQ(bar->rewardText->text, "16");
  RunUntilMultiplier(2);
  EXPECT_EQ(bar->rewardText->text, "32");
  RunUntilMultiplier(5);
  EXPECT_EQ(bar->rewardText->text, "80");
  RunUntilMultiplier(2);
  RunUntilMultiplier(1);
  EXPECT_EQ(bar->rewardText->text, "16");
}

// Wherever the needle is, its tip stands over the zone whose multiplier the bar holds: the zone
// tiles nearest the tip carry that multiplier's name (a tile's width of slack at the borders, where
// one frame of sweep may pass before the event).
TEST_F(RewardScene, TheNeedlePointsAtTheZoneOfTheCurrentMultiplier) {
  OpenWinWindow(10, 0);
  auto* hand = bar->gameObject().FindChild("Needle/Hand")->GetComponent<engine::ui::RectTransform>();
  auto centre = [](engine::GameObject& o) {
    const auto c = o.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return glm::vec2(c[0] + c[2]) / 2.0f;
  };
  auto nearestTile = [&](glm::vec2 tip, const std::string& zone, float& width) {
    float best = 1e9f;
    for (const auto& child : bar->gameObject().children()) {
      if (child->name() != zone || !child->FindChild("Tile")) continue;
      auto& tile = *child->FindChild("Tile");
      const auto c = tile.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
      width = glm::distance(c[1], c[2]);
      best = std::min(best, glm::distance(tip, centre(tile)));
    }
    return best;
  };
  for (int frame = 0; frame < 240; ++frame) {
    runner.Step();
    const auto corners = hand->GetWorldCorners();
    const glm::vec2 tip = glm::vec2(corners[1] + corners[2]) / 2.0f;
    const std::string label = "x" + std::to_string(bar->currMul);
    float width = 0;
    const float own = nearestTile(tip, label, width);
    float any = own;
    for (const char* zone : {"x1", "x2", "x5"}) any = std::min(any, nearestTile(tip, zone, width));
    ASSERT_GT(width, 0.0f);
    EXPECT_LE(own, any + 1.5f * width) << "frame " << frame << " " << label;
    EXPECT_LE(own, 3.0f * width) << "frame " << frame << ": the tip is off the arc";
  }
}

TEST_F(RewardScene, TheAdvertisementClaimPaysTheMultipliedRewardAfterTheBreakAndReloadsOneAndAHalfSecondsLater) {
  OpenWinWindow(10, 5);
  RunUntilMultiplier(5);
  bar->ClaimButtonAd();
  EXPECT_EQ(PlayerSave::GetMoney(), 5);  // the reward waits for the end of the break
  EXPECT_TRUE(AdsManager::IsShowingAd);
  EXPECT_FALSE(bar->GetComponent<engine::anim::Animator>()->enabled());
  ASSERT_TRUE(runner.RunUntil([] { return !AdsManager::IsShowingAd; }, 600));
  EXPECT_EQ(PlayerSave::GetMoney(), 5 + 80);
  EXPECT_EQ(bar->currMul, 5);  // the stopped needle keeps its multiplier
  runner.RunSeconds(1.45);
  EXPECT_FALSE(Reloaded());
  runner.RunSeconds(0.1);
  EXPECT_TRUE(Reloaded());
  EXPECT_EQ(PlayerSave::GetMoney(), 85);
}

TEST_F(RewardScene, TheFreeClaimPaysThePlainRewardAndReloadsHalfASecondLater) {
  OpenWinWindow(10, 5);
  RunUntilMultiplier(5);
  bar->ClaimButtonFree();
  EXPECT_EQ(PlayerSave::GetMoney(), 5 + 16);
  runner.RunSeconds(0.45);
  EXPECT_FALSE(Reloaded());
  runner.RunSeconds(0.1);
  EXPECT_TRUE(Reloaded());
}

TEST_F(RewardScene, OnlyTheFirstClaimPays) {
  OpenWinWindow(10, 0);
  bar->ClaimButtonFree();
  bar->ClaimButtonAd();
  bar->ClaimButtonFree();
  EXPECT_EQ(PlayerSave::GetMoney(), 16);
  runner.RunSeconds(0.55);
  EXPECT_TRUE(Reloaded());
  EXPECT_EQ(PlayerSave::GetMoney(), 16);
}

struct ProgressScene : scenetest::GameSceneTest {
  RunProgressBar* progress = nullptr;
  void SetUp() override {
    WithSave([] { PlayerSave::saveData.Level = 7; });
    e.LoadScene(GAME_SCENE);
    progress = RunProgressBar::Instance.get();
    ASSERT_NE(progress, nullptr);
  }
  float Distance() const {
    return glm::distance(Player::Self->transform().position(), Level::Instance->finishT->transform().position());
  }
};

TEST_F(ProgressScene, ShowsTheLevelNumbersAndWaitsHiddenForTheRun) {
  EXPECT_EQ(progress->currentLevelText->text, "7");
  EXPECT_EQ(progress->nextLevelText->text, "8");
  EXPECT_EQ(progress->progressFill->fillAmount(), 0.0f);
  EXPECT_FALSE(progress->gameObject().activeSelf());
  runner.RunSeconds(1.0);
  EXPECT_EQ(progress->progressFill->fillAmount(), 0.0f);
}

TEST_F(ProgressScene, FillsWithTheDistanceCoveredTowardsTheFinish) {
  runner.Step();
  GameManager::Instance->PlayButton();
  EXPECT_TRUE(progress->gameObject().activeSelf());
  EXPECT_EQ(progress->progressFill->fillAmount(), 0.0f);  // standing at the start
  const float start = Distance();
  ASSERT_GT(start, 20.0f);
  runner.RunSeconds(2.0);
  // Running straight at 6 units a second, about 12 units of the way are covered.
  EXPECT_NEAR(progress->progressFill->fillAmount(), 12.0f / start, 0.02f);
  EXPECT_NEAR(progress->progressFill->fillAmount(), 1.0f - Distance() / start, 1e-3f);

  // Put the character on the finish: the bar is full. (One update by hand: the finish line's
  // trigger would end the run, and the bar's updates with it, in the next physics step.)
  Player::Self->transform().SetPosition(Level::Instance->finishT->transform().position());
  progress->ManagedUpdate();
  EXPECT_NEAR(progress->progressFill->fillAmount(), 1.0f, 1e-3f);
}

TEST_F(ProgressScene, StopsAndSlidesAwayAtTheFinish) {
  runner.Step();
  GameManager::Instance->PlayButton();
  runner.RunSeconds(1.0);
  GameUIManager::Instance->FinishRun();
  const float atFinish = progress->progressFill->fillAmount();
  runner.RunSeconds(2.5);
  EXPECT_EQ(progress->progressFill->fillAmount(), atFinish);
  auto* rt = progress->GetComponent<engine::ui::RectTransform>();
  EXPECT_NEAR(rt->anchoredPosition().y, 200.0f, 1e-3f);
}

}  // namespace
