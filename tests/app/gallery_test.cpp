// A gallery to judge the look by eye: levels 1, 10, 25 and 43 mid-run and the island of each biome,
// drawn in a real window from a save at that level and biome. Each picture must show a scene; the
// pictures stay under the build folder's artifacts/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "game/economy/inventory_manager.h"
#include "game/frame/game_manager.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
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

}  // namespace
