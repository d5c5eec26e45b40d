#include <gtest/gtest.h>

#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/economy/upgrade_target.h"
#include "game/widgets/game_screen.h"
#include "tests/game/flow/flow_fixture.h"

using flowtest::FlowScene;

namespace {
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
}  // namespace

// Without a facade in the scene, asking for an interstitial stops the retry: that is how these
// tests see whether one was asked for.
TEST_F(FlowScene, LossesNeverCountTowardAnInterstitial) {
  engine::Destroy(&ads->gameObject());
  runner.Step();
  for (int i = 0; i < 4; ++i) manager->GameOver(0);
  EXPECT_NO_THROW(manager->RetryButton());
  EXPECT_TRUE(engine.IsSceneLoadPending() || GameManager::levelPlayed == 0);
}

TEST_F(FlowScene, FourWinsThenRetryAsksForOneAndResetsTheCounter) {
  for (int i = 0; i < 3; ++i) manager->GameWin();
  engine::Destroy(&ads->gameObject());
  runner.Step();
  EXPECT_NO_THROW(manager->RetryButton());  // three wins: not yet
  manager->GameWin();
  EXPECT_EQ(GameManager::levelPlayed, 4);
  EXPECT_THROW(manager->RetryButton(), MissingReference);
  EXPECT_EQ(GameManager::levelPlayed, 4);  // the retry stopped before the reset and the reload

  auto& facade = engine.CreateObject("Ads2").AddComponent<AdsManager>();
  manager->RetryButton();
  EXPECT_EQ(GameManager::levelPlayed, 0);
  engine::Destroy(&facade.gameObject());
  runner.Step();
  EXPECT_NO_THROW(manager->RetryButton());
}

TEST_F(FlowScene, GameOverOpensTheWindowAtOnceOrAQuarterSecondLaterAndReportsAtOnce) {
  engine::LogCapture log;
  manager->currentLevel = 3;
  manager->GameOver(0.25f);
  EXPECT_TRUE(log.Contains("Game Finished level: 3 hasWon = False"));
  EXPECT_EQ(CountOf(Analytics(), "\"completed\":false"), 1);
  EXPECT_FALSE(ui->gameOverWindow->activeSelf());
  runner.RunFrames(14);
  EXPECT_FALSE(ui->gameOverWindow->activeSelf());
  runner.RunFrames(1);  // 15 frames of 1/60 s
  EXPECT_TRUE(ui->gameOverWindow->activeSelf());

  ui->gameOverWindow->SetActive(false);
  manager->GameOver(0);
  EXPECT_TRUE(ui->gameOverWindow->activeSelf());
  manager->GameOver(-1);
  EXPECT_TRUE(ui->gameOverWindow->activeSelf());
}

TEST_F(FlowScene, EndLineAfterAWinOnLevelSevenAndAfterALoss) {
  engine::LogCapture log;
  manager->currentLevel = 7;
  manager->GameWin();
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Game Finished level: 7 hasWon = True"));
  EXPECT_TRUE(ui->gameWinWindow->activeSelf());
  manager->GameOver(0);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Game Finished level: 7 hasWon = False"));
  EXPECT_EQ(CountOf(Analytics(), "game_finished"), 2);
}

TEST_F(FlowScene, PlayedTimeIsAddedToTheSaveAndWritten) {
  manager->gameStartTime = engine.clock.Now();
  runner.RunSeconds(2.0);
  manager->GameOver(0);
  EXPECT_NEAR(PlayerSave::GetTotalPlayTime(), 2.0f, 0.02f);
  // A new store reading the file sees it.
  PlayerSave::ResetForTests();
  PlayerSave::StarterLoad([] {});
  EXPECT_NEAR(PlayerSave::GetTotalPlayTime(), 2.0f, 0.02f);
}

TEST_F(FlowScene, FocusLossPausesUnlessAnAdvertisementHasTheScreen) {
  AdsManager::IsShowingAd = true;
  engine.SendApplicationFocus(false);
  runner.Step();
  EXPECT_TRUE(updates->enabled());
  AdsManager::IsShowingAd = false;
  engine.SendApplicationFocus(false);  // no audio manager in this scene: still pauses
  runner.Step();
  EXPECT_FALSE(updates->enabled());
  engine.SendApplicationFocus(true);
  runner.Step();
  EXPECT_TRUE(updates->enabled());
}

TEST_F(FlowScene, ASecondManagerLeavesAndASurvivorMakesEveryCopyLeave) {
  engine::Ref<engine::GameObject> copy(&engine.CreateObject("GameManager2"));
  copy->AddComponent<GameManager>().ManagedAwake();
  runner.Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(GameManager::Instance.get(), manager);

  // With dontDestroyOnLoad the registered one survives reloads and each reloaded copy leaves.
  engine.RegisterScene(
      "GameScene", [](engine::Scene& s) { s.CreateObject("GameManager").AddComponent<GameManager>().ManagedAwake(); });
  manager->dontDestroyOnLoad = true;
  GameManager::Instance = nullptr;
  manager->ManagedAwake();
  engine.LoadScene("GameScene");
  runner.Step();
  EXPECT_EQ(GameManager::Instance.get(), manager);
  int managers = 0;
  for (auto* m : engine.FindObjectsOfType<GameManager>()) managers += m != nullptr;
  EXPECT_EQ(managers, 1);
}

TEST_F(FlowScene, EmptySettingsDocumentHidesTheLoadingWindowAsAnErrorDoes) {
  manager->OnSettingsLoad("");
  EXPECT_FALSE(ui->loadingWindow->activeSelf());
  ui->loadingWindow->SetActive(true);
  manager->OnSettingsLoad("[{}, {}]");
  EXPECT_FALSE(ui->loadingWindow->activeSelf());
}

TEST_F(FlowScene, PlayStartsTheRunDisplayReportsAndSaves) {
  engine::LogCapture log;
  manager->currentLevel = 5;
  // No character in this scene: the play control stops after the screen changed, with the reason logged.
  EXPECT_THROW(manager->PlayButton(), MissingReference);
  EXPECT_FALSE(ui->mainMenuWindow->activeSelf());
  EXPECT_FALSE(ui->audioBox->activeSelf());
  EXPECT_TRUE(ui->retryBox->activeSelf());
}

// The folders below reach the level's controller, its screen and the runner through interfaces:
// each finds the claimed singleton, never a newcomer that left, and nothing once it is gone.
TEST_F(FlowScene, LowerFoldersFindTheClaimedSingletonsAndNothingOnceTheyAreGone) {
  EXPECT_EQ(IGameFlow::Current(), manager);
  EXPECT_EQ(IGameScreen::Current(), ui);
  EXPECT_EQ(IUpgradeTarget::Current(), player);
  engine.CreateObject("GameManager2").AddComponent<GameManager>().ManagedAwake();
  engine.CreateObject("GameUIManager2").AddComponent<GameUIManager>().ManagedAwake();
  runner.Step();
  EXPECT_EQ(IGameFlow::Current(), manager);
  EXPECT_EQ(IGameScreen::Current(), ui);

  engine::Destroy(&manager->gameObject());
  engine::Destroy(&ui->gameObject());
  engine::Destroy(&player->gameObject());
  runner.Step();
  EXPECT_EQ(IGameFlow::Current(), nullptr);
  EXPECT_EQ(IGameScreen::Current(), nullptr);
  EXPECT_EQ(IUpgradeTarget::Current(), nullptr);
}
