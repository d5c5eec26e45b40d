#include "game/scenes/game_scene.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/layers.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/level_file.h"
#include "game/ui/game_ui_manager.h"
#include "game/widgets/value_ui.h"
#include "tests/game/scenes/scene_fixture.h"

using scenetest::GameSceneTest;

TEST_F(GameSceneTest, LoadsPlaysLosesAndRetriesIntoASceneRebuiltFromTheSave) {
  engine::LogCapture log;
  e.LoadScene(GAME_SCENE);
  // The sign-in gate comes last in the creation pass: the level is built before the first frame.
  ASSERT_TRUE(Level::Instance) << (log.Entries().empty() ? "" : log.Entries().back().message);
  auto* ui = GameUIManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->loadingWindow->activeSelf());
  EXPECT_TRUE(ui->mainMenuWindow->activeSelf());
  EXPECT_EQ(GameManager::Instance->currentLevel, 1);
  runner.RunFrames(5);

  GameManager::Instance->PlayButton();
  EXPECT_TRUE(log.Contains("Game Started level 1"));
  const float startZ = Player::Self->transform().position().z;
  runner.RunSeconds(1.0);
  EXPECT_NEAR(Player::Self->transform().position().z - startZ, 6.0f, 0.3f);  // the run speed

  PlayerSave::AddMoney(17);  // something the reload must keep
  Player::Self->movement->StopAndDefeat();
  GameManager::Instance->GameOver(0.25f);
  runner.RunSeconds(0.3);
  EXPECT_TRUE(ui->gameOverWindow->activeSelf());
  EXPECT_TRUE(log.Contains("Game Finished level: 1 hasWon = False"));

  engine::Ref<engine::GameObject> oldLevel(&Level::Instance->gameObject());
  GameManager::Instance->RetryButton();
  runner.Step();
  EXPECT_FALSE(oldLevel);
  ASSERT_TRUE(Level::Instance);
  EXPECT_TRUE(GameUIManager::Instance->mainMenuWindow->activeSelf());
  EXPECT_FALSE(GameUIManager::Instance->gameOverWindow->activeSelf());
  EXPECT_EQ(PlayerSave::GetMoney(), 17);
  EXPECT_NEAR(Player::Self->transform().position().z, startZ, 1e-3f);
}

// Every object a run touches is wired: the first seconds of a run in the real game scene, the
// character held in the lane of the level's first target, shoot it, break it and pick up what it
// drops, and log no error on the way, nor when the level is built again on a retry.
TEST_F(GameSceneTest, TheFirstTargetOfARunIsShotBrokenAndPaysItsWoodWithoutAnError) {
  e.LoadScene(GAME_SCENE);
  ASSERT_TRUE(Level::Instance);
  runner.RunFrames(5);
  LevelSettings level;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseLevel(*e.resources.LoadText("Levels/Level_1"), "Level_1", level, errors));
  ASSERT_FALSE(level.targets.empty());
  const LevelSettings::Target first = level.targets.front();
  engine::LogCapture log;
  auto* inventory = InventoryManager::Instance.get();
  const int before = first.drop == 1 ? inventory->GetWood() : PlayerSave::GetMoney();
  GameManager::Instance->PlayButton();
  auto& movement = *Player::Self->movement;
  movement.finalPosX = movement.currentPosX = first.x;  // as a steady finger would hold it
  runner.RunSeconds((first.z + 4.0f) / 6.0f);           // past it at the run's speed
  EXPECT_GT(first.drop == 1 ? inventory->GetWood() : PlayerSave::GetMoney(), before);
  // And again after a retry: the rebuilt level's targets wait for the character too.
  GameManager::Instance->RetryButton();
  runner.RunFrames(30);
  for (const auto& entry : log.Entries())
    EXPECT_TRUE(entry.type != engine::LogType::Error && entry.type != engine::LogType::Exception) << entry.message;
}

// A coin on the track pays the level's pick-up value through the inventory: the save and the money
// counter both move by it, once per coin.
TEST_F(GameSceneTest, ACoinRunOverAddsTheLevelsPickValueThroughTheInventory) {
  WithSave([] { PlayerSave::saveData.Level = 10; });
  e.LoadScene(GAME_SCENE);
  ASSERT_TRUE(Level::Instance);
  runner.RunFrames(5);
  LevelSettings level;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseLevel(*e.resources.LoadText("Levels/Level_10"), "Level_10", level, errors));
  ASSERT_GE(level.money.size(), 2u);
  const LevelSettings::Pickup coin = level.money.front();
  auto* inventory = InventoryManager::Instance.get();
  EXPECT_EQ(inventory->moneyPickValue, 18);  // 1.75 × 10 + 1, truncated
  const int before = PlayerSave::GetMoney();
  GameManager::Instance->PlayButton();
  PlaceCharacter(coin.x, coin.z - 2.0f);
  runner.RunSeconds(0.6);  // over the first coin, short of the next one 3 further on
  EXPECT_EQ(PlayerSave::GetMoney(), before + 18);
  EXPECT_EQ(inventory->moneyUI->valueText->text, std::to_string(before + 18));
  runner.RunSeconds(0.5);
  EXPECT_EQ(PlayerSave::GetMoney(), before + 36);
}

// Contacts of one physics step can defeat the character twice (a standing target beside a crate,
// a crate's two colliders, planks it cannot pay): the attempt still ends once, one loss for the
// publisher and one game-over line.
TEST_F(GameSceneTest, DefeatsInOneMomentEndTheAttemptOnce) {
  engine::LogCapture log;
  e.LoadScene(GAME_SCENE);
  ASSERT_TRUE(GameManager::Instance);
  runner.RunFrames(5);
  GameManager::Instance->PlayButton();
  runner.RunFrames(5);
  Player::Self->Die();
  Player::Self->DefeatByObstacle();
  Player::Self->DefeatByObstacle(TranslationKey::FailBridgeKey);
  runner.RunSeconds(1.0);
  EXPECT_TRUE(GameUIManager::Instance->gameOverWindow->activeSelf());
  int lines = 0;
  for (const auto& entry : log.Entries())
    if (entry.message.find("hasWon = False") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}
