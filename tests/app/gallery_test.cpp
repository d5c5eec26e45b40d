// A gallery to judge the look by eye: levels 1, 10, 25 and 43 mid-run, the island of each biome,
// every window, the pause and settings panels and the stand-in break, drawn in a real window from a
// save at that level and biome, at a phone's, a tall phone's and a tablet's size. Each picture must
// show a scene; the pictures stay under the build folder's artifacts/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "app/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/platform/settings.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "game/ads/ads_manager.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/remote/feedback_sender.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/pause_menu.h"
#include "tests/app/window_game.h"

#ifndef TD_GALLERY_DIR
#define TD_GALLERY_DIR "gallery"
#endif

namespace {

// A window to open instead of the run; the device is held sideways for the turn-device one.
enum class Window { None, Menu, Loading, GameOver, Win, Offline, OfflineEarnings, TurnDevice };

struct Shot {
  const char* name;
  int level;
  BiomeType biome;
  bool island;
  Window window = Window::None;
};

struct Size {
  const char* name;
  int width, height;
};
void PrintTo(const Shot& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

class Gallery : public testing::TestWithParam<std::tuple<Shot, Size>> {
 protected:
  void SetUp() override {
    const Shot shot = std::get<0>(GetParam());  // a named copy: the save's lambda takes it
    const Size size = std::get<1>(GetParam());
    const bool sideways = shot.window == Window::TurnDevice;
    game.Open(
        "English",
        [shot] {
          PlayerSave::saveData.Level = shot.level;
          PlayerSave::saveData.Biome = static_cast<int>(shot.biome);
        },
        sideways ? size.height : size.width, sideways ? size.width : size.height);
    std::filesystem::create_directories(TD_GALLERY_DIR);
  }
  void Seconds(double s) { game.Frames(int(s * 60)); }
  GameUIManager& ui() { return *GameUIManager::Instance; }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) game.Frames(1);
    return done();
  }
  void ToIsland() {
    GameManager::Instance->PlayButton();
    apptest::WindowGame::JumpToFinish();  // the island follows the finish line
    Seconds(9.0);
  }
  void Open(Window window) {
    switch (window) {
      case Window::None:
      case Window::Menu:
      case Window::TurnDevice: break;
      case Window::Loading: ui().StartLoading(); break;
      case Window::Offline: ui().ShowOfflineMessage(); break;
      case Window::OfflineEarnings: ui().ShowOfflineEarnings(1234567); break;
      case Window::GameOver:
        GameManager::Instance->PlayButton();
        Seconds(2.0);
        Player::Self->movement->StopAndDefeat();
        GameManager::Instance->GameOver(0.25f);
        break;
      case Window::Win:
        ToIsland();
        ASSERT_TRUE(FramesUntil([&] { return ui().nextLevelButton->gameObject().activeInHierarchy(); }, 1200));
        ui().nextLevelButton->ClickButton();
        Seconds(4.0);
        break;
    }
    Seconds(1.0);
  }

  apptest::WindowGame game;
};

TEST_P(Gallery, ShowsAScene) {
  const Shot shot = std::get<0>(GetParam());
  const Size size = std::get<1>(GetParam());
  Seconds(0.5);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->currentLevel, shot.level);
  if (shot.window != Window::None) {
    Open(shot.window);
  } else if (shot.island) {
    ToIsland();
  } else {
    GameManager::Instance->PlayButton();
    Seconds(6.0);
  }
  game.engine().Step(0.0f);
  const auto picture = game.runtime().render().ReadScreen();
  const std::string file = std::string(shot.name) + "_" + size.name + ".png";
  game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + file);
  // The loading and turn-device windows are a plain panel with a message on it.
  const bool plain = shot.window == Window::Loading || shot.window == Window::TurnDevice;
  EXPECT_GT(apptest::Variety(picture), plain ? 0.002 : 0.2) << file << " looks blank";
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
    testing::Combine(
        testing::Values(Shot{"level_01", 1, BiomeType::Hills, false}, Shot{"level_10", 10, BiomeType::Hills, false},
                        Shot{"level_25", 25, BiomeType::Desert, false}, Shot{"level_43", 43, BiomeType::Snow, false},
                        Shot{"island_hills", 3, BiomeType::Hills, true},
                        Shot{"island_desert", 12, BiomeType::Desert, true},
                        Shot{"island_snow", 28, BiomeType::Snow, true},
                        Shot{"island_forest", 40, BiomeType::Forest, true},
                        Shot{"menu", 1, BiomeType::Hills, false, Window::Menu},
                        Shot{"loading", 1, BiomeType::Hills, false, Window::Loading},
                        Shot{"game_over", 1, BiomeType::Hills, false, Window::GameOver},
                        Shot{"win", 1, BiomeType::Hills, false, Window::Win},
                        Shot{"offline", 1, BiomeType::Hills, false, Window::Offline},
                        Shot{"offline_earnings", 1, BiomeType::Hills, false, Window::OfflineEarnings},
                        Shot{"turn_device", 1, BiomeType::Hills, false, Window::TurnDevice}),
        testing::Values(Size{"540x960", 540, 960}, Size{"1080x2400", 1080, 2400}, Size{"1536x2048", 1536, 2048})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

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
  // An opaque form is plain by nature: a lower bar than a scene.
  void Save(const std::string& what, double minVariety = 0.2) {
    game.engine().Step(0.0f);
    const auto picture = game.runtime().render().ReadScreen();
    EXPECT_EQ(picture.width, GetParam().width);
    game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + GetParam().name + "_" + what + ".png");
    EXPECT_GT(apptest::Variety(picture), minVariety) << what << " looks blank";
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
  Save("feedback", 0.05);
}

INSTANTIATE_TEST_SUITE_P(Look, PanelGallery,
                         testing::Values(PanelShot{"phone", 540, 960}, PanelShot{"tall_phone", 1080, 2400},
                                         PanelShot{"tablet", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
