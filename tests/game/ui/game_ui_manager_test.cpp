// The screen manager's win window, biome picture and next-level button in the loaded game scene.
#include "game/ui/game_ui_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/economy/island.h"
#include "game/frame/game_manager.h"
#include "game/frame/update_managers.h"
#include "game/save/player_save.h"
#include "game/ui/next_level_btn.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

struct ScreenScene : scenetest::GameSceneTest {
  GameUIManager* ui = nullptr;
  void Load(BiomeType biome = BiomeType::Hills) {
    WithSave([&] { PlayerSave::saveData.Biome = static_cast<int>(biome); });
    e.LoadScene(GAME_SCENE);
    ui = GameUIManager::Instance.get();
    ASSERT_NE(ui, nullptr);
    runner.Step();
  }
  // A finger on the middle of the object's rectangle, through the event system.
  void Tap(engine::GameObject& target) {
    const glm::vec2 point = target.GetComponent<engine::ui::RectTransform>()->screenRect().center();
    auto* events = e.GetSystem<engine::ui::EventSystem>();
    events->PointerDown(point);
    events->PointerUp(point);
    runner.Step();
  }
};

struct FillCase {
  float start;
  int missing, total;  // the island's wood still missing of its total
  float target;
};

// The picture moves from where it was to the island's progress over 4 s, starting 0.5 s after the
// window opens, and stops on the target exactly.
TEST_F(ScreenScene, TheBiomePictureFillsFromItsOldValueToTheIslandsProgressOverFourSeconds) {
  for (const FillCase c : {FillCase{0.2f, 3, 10, 0.7f}, FillCase{0.1f, 3, 10, 0.7f}, FillCase{0.0f, 0, 50, 1.0f}}) {
    SCOPED_TRACE(c.start);
    Load();
    ui->SetNextBiomeFillAmount(c.start);
    Island::Instance->totalWoodForNextBiome = c.total;
    Island::Instance->currWoodForNextBiome = c.missing;
    GameManager::Instance->GameWin();
    EXPECT_TRUE(ui->gameWinWindow->activeSelf());
    runner.RunSeconds(0.45);
    EXPECT_EQ(ui->biomeImageFiller->fillAmount(), c.start);
    EXPECT_EQ(ui->counter, 0.0f);
    runner.RunSeconds(0.05 + 2.0);  // half-way
    EXPECT_NEAR(ui->biomeImageFiller->fillAmount(), c.start + (c.target - c.start) * 0.5f, 0.01f);
    runner.RunSeconds(1.95);
    EXPECT_LT(ui->biomeImageFiller->fillAmount(), c.target);
    runner.RunSeconds(0.1);
    EXPECT_EQ(ui->biomeImageFiller->fillAmount(), c.target);
    const float counter = ui->counter;
    runner.RunSeconds(0.5);
    EXPECT_EQ(ui->counter, counter) << "still registered after reaching the target";
    EXPECT_EQ(ui->currUnlockAmount, c.start);
    GameManager::levelPlayed = 0;
  }
}

TEST_F(ScreenScene, AVisitWithoutItemDepositsLeavesThePictureWhereItWas) {
  Load();
  ui->SetNextBiomeFillAmount(0.3f);
  Island::Instance->totalWoodForNextBiome = 10;
  Island::Instance->currWoodForNextBiome = 7;
  GameManager::Instance->GameWin();
  runner.RunSeconds(0.5 + 2.0 / 60.0);
  EXPECT_EQ(ui->biomeImageFiller->fillAmount(), 0.3f);
  const float counter = ui->counter;
  EXPECT_GT(counter, 0.0f);
  runner.RunSeconds(0.5);
  EXPECT_EQ(ui->counter, counter);  // the first update reached the target and unregistered
  GameManager::levelPlayed = 0;
}

TEST_F(ScreenScene, TheNextBiomePictureFollowsTheCurrentBiome) {
  for (auto [biome, expected] : {std::pair{BiomeType::Hills, "Desert"},
                                 {BiomeType::Desert, "Snow"},
                                 {BiomeType::Snow, "Forest"},
                                 {BiomeType::Forest, "Forest"}}) {
    Load(biome);
    ASSERT_TRUE(ui->biomeImageFiller->sprite);
    EXPECT_EQ(ui->biomeImageFiller->sprite->name, expected);
    EXPECT_EQ(ui->biomeImagePhantom->sprite, ui->biomeImageFiller->sprite);
  }
}

TEST_F(ScreenScene, TheNextLevelButtonPressedTwiceOpensTheWinWindowOnce) {
  Load();
  const int before = GameManager::levelPlayed;
  engine::LogCapture log;
  ui->ShowNextLevelButton();
  auto& button = ui->nextLevelBtn->gameObject();
  Tap(button);  // still dimmed and switched off
  EXPECT_FALSE(ui->gameWinWindow->activeSelf());
  ui->ActivateNextLevelButton();
  Tap(button);
  EXPECT_TRUE(ui->gameWinWindow->activeSelf());
  ui->gameWinWindow->SetActive(false);
  Tap(button);
  EXPECT_FALSE(ui->gameWinWindow->activeSelf());
  EXPECT_EQ(GameManager::levelPlayed, before + 1);
  int finished = 0;
  for (const auto& entry : log.Entries())
    if (entry.message.rfind("Game Finished level", 0) == 0) ++finished;
  EXPECT_EQ(finished, 1);
  auto* audio = e.GetSystem<engine::audio::AudioSystem>();
  EXPECT_EQ(audio->recording()->VoicesOf(AudioManager::Instance->winSFX->name()).size(), 1u);
  GameManager::levelPlayed = before;
}

TEST_F(ScreenScene, ThePlayControlSwapsTheMenuForTheRunDisplay) {
  Load();
  EXPECT_TRUE(ui->mainMenuWindow->activeSelf());
  EXPECT_TRUE(ui->audioBox->activeSelf());
  EXPECT_FALSE(ui->retryBox->activeSelf());
  EXPECT_EQ(ui->winCurrLevelText->text, "Level 1");
  EXPECT_EQ(ui->loseCurrLevelText->text, "Level 1");
  Tap(*ui->mainMenuWindow->FindChild("PlayBox/Play"));
  EXPECT_FALSE(ui->mainMenuWindow->activeSelf());
  EXPECT_FALSE(ui->audioBox->activeSelf());
  EXPECT_TRUE(ui->retryBox->activeSelf());
  EXPECT_TRUE(ui->gameWinWindow->parent()->FindChild("RunProgress")->activeSelf());
}

}  // namespace
