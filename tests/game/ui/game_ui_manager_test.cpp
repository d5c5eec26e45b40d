// The screen manager's win window, biome picture and next-level button in the loaded game scene.
#include "game/ui/game_ui_manager.h"
#include "game/ui/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/update_managers.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/reward_bar.h"
#include "game/flow/game_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"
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
  auto& button = ui->nextLevelButton->gameObject();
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

// The amount on CLAIM carries the money icon, side by side inside the button, for any amount the
// needle can make; and nothing that looks pressable is left showing through the window.
TEST_F(ScreenScene, TheClaimAmountCarriesTheMoneyIconAndNoOtherButtonShowsThroughTheWindow) {
  WithSave([] { PlayerSave::saveData.Level = 10; });
  Load();
  ui->ShowNextLevelButton();
  ui->ActivateNextLevelButton();
  GameManager::Instance->PlayButton();
  ASSERT_TRUE(ui->retryBox->activeSelf());
  Tap(ui->nextLevelButton->gameObject());
  ASSERT_TRUE(ui->gameWinWindow->activeSelf());
  runner.Step();
  EXPECT_FALSE(ui->nextLevelButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(ui->retryBox->activeInHierarchy());

  auto& bar = *ui->gameWinWindow->FindChild("RewardBar")->GetComponent<RewardBar>();
  auto& claim = *ui->gameWinWindow->FindChild("ClaimAd")->GetComponent<engine::ui::RectTransform>();
  ASSERT_TRUE(bar.rewardIcon);
  EXPECT_EQ(bar.rewardIcon->sprite, ui->GetMoneySprite());
  EXPECT_TRUE(bar.rewardIcon->gameObject().activeInHierarchy());
  for (int mul : {1, 5}) {
    SCOPED_TRACE(mul);
    if (mul == 5) bar.Mulx5();
    EXPECT_EQ(bar.rewardText->text, std::to_string(16 * mul));  // 1.25 × 10 + 3.5
    const engine::ui::Rect icon = engine::ui::RectOf(bar.rewardIcon->gameObject()).screenRect();
    auto& textRect = engine::ui::RectOf(bar.rewardText->gameObject());
    const engine::ui::Rect box = textRect.screenRect();
    const float scale = box.width / textRect.sizeDelta().x;
    const float glyphsLeft = box.center().x - bar.rewardText->preferredWidth() * scale / 2;
    const float glyphsRight = box.center().x + bar.rewardText->preferredWidth() * scale / 2;
    EXPECT_LE(icon.xMax(), glyphsLeft) << "the icon runs into the amount";
    EXPECT_LT(glyphsLeft - icon.xMax(), 30 * scale) << "the icon stands apart from the amount";
    EXPECT_NEAR(icon.center().y, box.center().y, 1.0f);
    const engine::ui::Rect button = claim.screenRect();
    EXPECT_GE(icon.x, button.x);
    EXPECT_LE(glyphsRight, button.xMax());
  }
}

// After the island bridge the level is already counted in the save: a restart can only lead on,
// and it leads through the win window, whose reward it must not skip.
TEST_F(ScreenScene, ARestartOnTheIslandAfterTheCrossingKeepsTheEarnedReward) {
  Load();
  const int before = GameManager::levelPlayed;
  GameManager::Instance->PlayButton();
  InventoryManager::Instance->AddWood(10000);  // more than the island's signs take at once
  PlaceCharacter(0.0f, Level::Instance->GetFinishTransform()->transform().position().z - 1.0f);
  ASSERT_TRUE(runner.RunUntil([&] { return ui->nextLevelButton->gameObject().activeSelf(); }, 60 * 20));
  ASSERT_EQ(PlayerSave::GetLevel(), 2);
  const int money = PlayerSave::GetMoney();

  const engine::Ref<GameUIManager> screen(ui);
  // The player's way: the pause button, Restart level, Yes. A reload it started would free the screen.
  ui->retryBox->FindChild("Pause")->GetComponent<TapButton>()->onClickEvent.Invoke();
  ASSERT_TRUE(PauseMenu::Instance);
  PauseMenu::Instance->AskRestart();
  PauseMenu::Instance->ConfirmRestart();
  runner.Step();
  ASSERT_TRUE(screen) << "the restart reloaded the scene: the reward was never offered";
  EXPECT_TRUE(ui->gameWinWindow->activeSelf());
  EXPECT_EQ(GameManager::levelPlayed, before + 1);
  auto& bar = *ui->gameWinWindow->FindChild("RewardBar")->GetComponent<RewardBar>();
  EXPECT_EQ(bar.rewardText->text, "6");  // the reward at the saved level 2
  GameManager::Instance->RetryButton();  // the window is the way on now: a second restart changes nothing
  EXPECT_FALSE(e.IsSceneLoadPending());
  EXPECT_EQ(GameManager::levelPlayed, before + 1);
  bar.ClaimButtonFree();
  EXPECT_EQ(PlayerSave::GetMoney(), money + 6);
  ASSERT_TRUE(runner.RunUntil([&] { return !screen; }, 120));  // the claim's reload
  EXPECT_EQ(PlayerSave::GetLevel(), 2);
  GameManager::levelPlayed = before;
}

struct ProgressCase {
  int langIndex, level;
  BiomeType biome;
  const char *levelLine, *biomeName;
};

TEST_F(ScreenScene, TheMenuShowsTheLevelAboutToBePlayedAndItsBiomeInTheChosenLanguage) {
  for (const ProgressCase c : {ProgressCase{0, 12, BiomeType::Desert, "Level 12", "Desert"},
                               {0, 1, BiomeType::Hills, "Level 1", "Hills"},
                               {10, 12, BiomeType::Desert, "Уровень 12", "Пустыня"},
                               {10, 44, BiomeType::Forest, "Уровень 44", "Лес"}}) {
    SCOPED_TRACE(c.levelLine);
    e.GetSystem<engine::platform::Settings>()->SetInt(TranslationManager::LANG_INDEX_KEY, c.langIndex);
    WithSave([&] { PlayerSave::saveData.Level = c.level; });
    Load(c.biome);
    ASSERT_TRUE(ui->menuLevelText && ui->menuBiomeText);
    EXPECT_EQ(ui->menuLevelText->text, c.levelLine);
    EXPECT_EQ(ui->menuBiomeText->text, c.biomeName);
    EXPECT_TRUE(ui->menuLevelText->gameObject().activeInHierarchy());
    if (c.langIndex == 10) { EXPECT_EQ(ui->menuBiomeText->font, TranslationManager::staticRussianFont); }
    // The run takes the menu away, and the progress with it.
    GameManager::Instance->PlayButton();
    EXPECT_FALSE(ui->menuBiomeText->gameObject().activeInHierarchy());
  }
  TranslationManager::ResetForTests();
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
