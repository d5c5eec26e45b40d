// A gallery to judge the look by eye: levels 1, 10, 25 and 43 mid-run and the island of each biome,
// drawn in a real window from a save at that level and biome. Each picture must show a scene; the
// pictures stay under the build folder's artifacts/gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/runtime.h"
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
#include "tests/support/temp_dir.h"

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
    PlayerSave::ResetForTests();
    Options o;
    o.dataDir = data.path();
    o.windowInput = false;  // other test windows share the display
    o.lang = "English";
    runtime = std::make_unique<Runtime>(o);
    ASSERT_TRUE(runtime->windowed()) << "these tests draw in a window: run them under xvfb-run";
    RegisterGameScene(runtime->engine());
    PlayerSave::StarterLoad([] {});
    PlayerSave::saveData.Level = GetParam().level;
    PlayerSave::saveData.Biome = static_cast<int>(GetParam().biome);
    PlayerSave::SaveGame(true);
    PlayerSave::ResetForTests();
    runtime->engine().LoadScene(GAME_SCENE);
    std::filesystem::create_directories(TD_GALLERY_DIR);
  }
  void TearDown() override {
    runtime.reset();
    PlayerSave::ResetForTests();
  }
  void Seconds(double s) {
    for (int i = 0; i < int(s * 60); ++i) runtime->engine().Step(1.0f / 60.0f);
  }

  test::TempDir data{"td_gallery"};
  std::unique_ptr<Runtime> runtime;
};

// Share of pixels unlike the first one: a blank frame is about 0.
double Variety(const engine::render::Image& image) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    differing += std::abs(int(image.rgba[i]) - int(image.rgba[0])) + std::abs(int(image.rgba[i + 1]) - int(image.rgba[1])) >
                 24;
  return image.rgba.empty() ? 0.0 : double(differing) / double(image.rgba.size() / 4);
}

TEST_P(Gallery, ShowsAScene) {
  const Shot shot = GetParam();
  Seconds(0.5);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->currentLevel, shot.level);
  GameManager::Instance->PlayButton();
  if (shot.island) {
    // Straight to the finish with wood for the island bridge; the island follows.
    InventoryManager::Instance->AddWood(10000);
    const glm::vec3 finish = Level::Instance->GetFinishTransform()->transform().position();
    glm::vec3 at = Player::Self->transform().position();
    Player::Self->transform().SetPosition({at.x, at.y, finish.z - 1.0f});
    Seconds(9.0);
  } else {
    Seconds(6.0);
  }
  runtime->engine().Step(0.0f);
  const auto picture = runtime->render().ReadScreen();
  runtime->SaveScreenshot(std::string(TD_GALLERY_DIR) + "/" + shot.name + ".png");
  EXPECT_GT(Variety(picture), 0.2) << shot.name << " looks blank";
}

INSTANTIATE_TEST_SUITE_P(Look, Gallery,
                         testing::Values(Shot{"level_01", 1, BiomeType::Hills, false},
                                         Shot{"level_10", 10, BiomeType::Hills, false},
                                         Shot{"level_25", 25, BiomeType::Desert, false},
                                         Shot{"level_43", 43, BiomeType::Snow, false},
                                         Shot{"island_hills", 3, BiomeType::Hills, true},
                                         Shot{"island_desert", 12, BiomeType::Desert, true},
                                         Shot{"island_snow", 28, BiomeType::Snow, true},
                                         Shot{"island_forest", 40, BiomeType::Forest, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
