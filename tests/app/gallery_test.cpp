// A gallery to judge the look by eye: levels 1, 10, 25 and 43 mid-run and the island of each biome,
// drawn in a real window from a save at that level and biome, and the pause and settings panels on
// three screens. Each picture must show a scene; the pictures stay under the build folder's
// artifacts/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "engine/physics/character_controller.h"
#include "game/ads/ads_manager.h"
#include "engine/platform/settings.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "game/economy/inventory_manager.h"
#include "game/frame/game_manager.h"
#include "game/remote/feedback_sender.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/pause_menu.h"
#include "tests/app/window_game.h"

#ifndef TD_GALLERY_DIR
#define TD_GALLERY_DIR "gallery"
#endif

namespace {

struct Shot {
  const char* name;
  int level;
  BiomeType biome;
  bool island;
};

class Gallery : public testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    const Shot shot = GetParam();
    game.Open("English", [shot] {
      PlayerSave::saveData.Level = shot.level;
      PlayerSave::saveData.Biome = static_cast<int>(shot.biome);
    });
    std::filesystem::create_directories(TD_GALLERY_DIR);
  }
  void Seconds(double s) { game.Frames(int(s * 60)); }

  apptest::WindowGame game;
};

TEST_P(Gallery, ShowsAScene) {
  const Shot shot = GetParam();
  Seconds(0.5);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->currentLevel, shot.level);
  GameManager::Instance->PlayButton();
  if (shot.island) {
    apptest::WindowGame::JumpToFinish();  // the island follows the finish line
    Seconds(9.0);
  } else {
    Seconds(6.0);
  }
  game.engine().Step(0.0f);
  const auto picture = game.runtime().render().ReadScreen();
  game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + shot.name + ".png");
  EXPECT_GT(apptest::Variety(picture), 0.2) << shot.name << " looks blank";
}

// A fresh save's first run with its steer hint, and its first island with the walk hint.
TEST(GalleryFirstRun, ShowsTheHints) {
  apptest::WindowGame game;
  game.Open("English");
  std::filesystem::create_directories(TD_GALLERY_DIR);
  auto shoot = [&game](const char* name) {
    game.engine().Step(0.0f);
    const auto picture = game.runtime().render().ReadScreen();
    game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + name + ".png");
    EXPECT_GT(apptest::Variety(picture), 0.2) << name << " looks blank";
  };
  game.Frames(30);
  GameManager::Instance->PlayButton();
  game.Frames(50);
  shoot("first_run_steer");
  // Lifted over the rest of the track rather than swept along it through the obstacles.
  auto* controller = Player::Self->GetComponent<engine::physics::CharacterController>();
  controller->SetEnabled(false);
  apptest::WindowGame::JumpToFinish();
  controller->SetEnabled(true);
  game.Frames(9 * 60);
  shoot("first_run_island");
}

INSTANTIATE_TEST_SUITE_P(
    Look, Gallery,
    testing::Values(Shot{"level_01", 1, BiomeType::Hills, false}, Shot{"level_10", 10, BiomeType::Hills, false},
                    Shot{"level_25", 25, BiomeType::Desert, false}, Shot{"level_43", 43, BiomeType::Snow, false},
                    Shot{"island_hills", 3, BiomeType::Hills, true}, Shot{"island_desert", 12, BiomeType::Desert, true},
                    Shot{"island_snow", 28, BiomeType::Snow, true}, Shot{"island_forest", 40, BiomeType::Forest, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The break a reward costs without an advertising service, over the main menu, in both languages.
TEST(GalleryBreak, ShowsTheStandInBreakOverTheMenu) {
  for (const char* lang : {"English", "Russian"}) {
    SCOPED_TRACE(lang);
    apptest::WindowGame game;
    game.Open(lang);
    std::filesystem::create_directories(TD_GALLERY_DIR);
    game.Frames(30);
    ASSERT_TRUE(AdsManager::Instance);
    AdsManager::Instance->ShowRewardedAd([] {});
    game.Frames(90);  // the countdown at 4, the bar a third full
    ASSERT_TRUE(AdsManager::IsShowingAd);
    game.engine().Step(0.0f);
    const auto picture = game.runtime().render().ReadScreen();
    game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/stand_in_break_" + lang + ".png");
    EXPECT_GT(apptest::Variety(picture), 0.02) << "the break looks blank";
  }
}

// The pause panel, the settings from the menu and the feedback form on a phone, a tall phone and a
// tablet: everything must sit inside the screen and read at a glance.
struct PanelShot {
  const char* name;
  int width, height;
};

class PanelGallery : public testing::TestWithParam<PanelShot> {
 protected:
  void SetUp() override {
    const PanelShot shot = GetParam();
    game.Open(
        "English",
        [this] {
          engine::platform::Settings::Of(game.engine())
              ->SetString(FeedbackSender::FORM_LINK_SETTING, "http://127.0.0.1:1/feedback");
        },
        shot.width, shot.height);
    std::filesystem::create_directories(TD_GALLERY_DIR);
  }
  void Save(const std::string& what) {
    game.engine().Step(0.0f);
    const auto picture = game.runtime().render().ReadScreen();
    EXPECT_EQ(picture.width, GetParam().width);
    game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + GetParam().name + "_" + what + ".png");
    EXPECT_GT(apptest::Variety(picture), 0.2) << what << " looks blank";
  }

  apptest::WindowGame game;
};

TEST_P(PanelGallery, PauseSettingsAndFeedback) {
  game.Frames(30);
  ASSERT_TRUE(PauseMenu::Instance);
  PauseMenu& menu = *PauseMenu::Instance;
  Save("menu");
  menu.OpenSettings();
  Save("settings");
  menu.Resume();
  GameManager::Instance->PlayButton();
  game.Frames(180);
  Save("run");
  menu.PauseButton();
  Save("pause");
  menu.AskRestart();
  Save("restart");
  menu.CancelRestart();
  menu.OpenFeedback();
  game.Frames(30);
  Save("feedback");
}

INSTANTIATE_TEST_SUITE_P(Look, PanelGallery,
                         testing::Values(PanelShot{"phone", 540, 960}, PanelShot{"tall_phone", 1080, 2400},
                                         PanelShot{"tablet", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
