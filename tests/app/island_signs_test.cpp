// The island's signs as the player first sees them, at the start of the walk: every board is whole on
// the screen and none covers another, on a small phone, a tall phone and a tablet, on every biome's island.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/island.h"
#include "game/flow/game_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "tests/app/window_game.h"

#ifndef TD_GALLERY_DIR
#define TD_GALLERY_DIR "gallery"
#endif

namespace {

// One screen size with the save state it starts from. The name becomes part of both the test's
// name and the screenshot's file name, so two cases must not share one.
struct Case {
  const char* name;
  int width, height;
  int level;
  BiomeType biome;
};

struct Board {
  std::string sign;
  glm::vec2 min, max;  // screen pixels
};

// The screen rectangle of every board still standing (an unlocked item's board has folded away).
std::vector<Board> Boards(engine::Engine& e) {
  std::vector<Board> boards;
  const engine::render::Camera& camera = *engine::render::Camera::main(e);
  for (const auto& child : Island::Instance->gameObject().children()) {
    // A child keeps its board either under Sign or directly beneath itself, so both paths are
    // tried; a child with neither has no board and is skipped.
    engine::GameObject* canvas = child->FindChild("Sign/Canvas");
    if (!canvas) canvas = child->FindChild("Canvas");
    // A board scaled to almost nothing is left out even while its object is still active, since it
    // shows nothing that could cover a neighbour.
    if (!canvas || !canvas->activeInHierarchy() || canvas->transform().lossyScale().x < 1e-4f) continue;
    // The bounds start inside out, so the first corner replaces both and the later ones can only
    // widen them.
    Board b{child->name(), glm::vec2(1e9f), glm::vec2(-1e9f)};
    // After projection the corners need not stay in a fixed order or form an upright rectangle, so
    // all of them are measured.
    for (const glm::vec3& corner : engine::ui::RectOf(*canvas).GetWorldCorners()) {
      const glm::vec3 p = camera.WorldToScreenPoint(corner);
      b.min = glm::min(b.min, glm::vec2(p));
      b.max = glm::max(b.max, glm::vec2(p));
    }
    boards.push_back(b);
  }
  return boards;
}

class IslandSigns : public testing::TestWithParam<Case> {};

TEST_P(IslandSigns, StandWholeOnTheScreenAndApart) {
  const Case c = GetParam();
  apptest::WindowGame game;
  game.Open(
      "English",
      [c] {
        PlayerSave::saveData.Level = c.level;
        PlayerSave::saveData.Biome = static_cast<int>(c.biome);
      },
      c.width, c.height);
  game.Frames(30);
  ASSERT_TRUE(GameManager::Instance);
  GameManager::Instance->PlayButton();
  apptest::WindowGame::JumpToFinish();
  // Steps one frame at a time, at most 1200, so the wait ends as soon as the button is active.
  for (int i = 0; i < 1200 && !GameUIManager::Instance->nextLevelButton->gameObject().activeInHierarchy(); ++i)
    game.Frames(1);
  game.Frames(30);
  game.engine().Step(0.0f);
  std::filesystem::create_directories(TD_GALLERY_DIR);
  // The picture is saved before the checks, so a failing case leaves one to look at.
  game.runtime().SaveScreenshot(std::string(TD_GALLERY_DIR) + "/signs_" + c.name + ".png");

  const std::vector<Board> boards = Boards(game.engine());
  // With an empty list both loops below would pass without checking anything.
  ASSERT_GE(boards.size(), 4u);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const Board& a = boards[i];
    // Touching the edge is allowed: on a 540 wide screen a right side at 540 passes and one at
    // 540.5 fails.
    EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= c.width && a.max.y <= c.height)
        << a.sign << " leaves the screen: " << a.min.x << ", " << a.min.y << " to " << a.max.x << ", " << a.max.y;
    // Starting after i compares each pair once and no board with itself; four boards make six
    // pairs.
    for (std::size_t j = i + 1; j < boards.size(); ++j) {
      const Board& b = boards[j];
      // Per axis this is the shared length, negative when there is a gap. Spans 100 to 200 and 180
      // to 300 share 200 - 180 = 20, while 0 to 50 and 60 to 90 give 50 - 60 = -10. Boards cover
      // each other only when both axes are positive.
      const glm::vec2 overlap = glm::min(a.max, b.max) - glm::max(a.min, b.min);
      EXPECT_FALSE(overlap.x > 0 && overlap.y > 0)
          << a.sign << " and " << b.sign << " overlap by " << overlap.x << " x " << overlap.y << " px";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IslandSigns,
                         testing::Values(Case{"forest_540x960", 540, 960, 40, BiomeType::Forest},
                                         Case{"forest_1080x2400", 1080, 2400, 40, BiomeType::Forest},
                                         Case{"forest_1536x2048", 1536, 2048, 40, BiomeType::Forest},
                                         Case{"hills_540x960", 540, 960, 3, BiomeType::Hills},
                                         Case{"desert_1080x2400", 1080, 2400, 12, BiomeType::Desert},
                                         Case{"snow_1536x2048", 1536, 2048, 28, BiomeType::Snow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
