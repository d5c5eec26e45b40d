// On the real main menu, once its opening has played, a frame makes no interface geometry again.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

using scenetest::GameSceneTest;

namespace {

// Adds up the counters of the canvases found. They are running totals, so only the difference
// between two sums says anything about the frames between.
engine::ui::GeometryCounts Sum(engine::Engine& e) {
  engine::ui::GeometryCounts sum;
  for (auto* c : e.FindObjectsOfType<engine::ui::Canvas>()) {
    sum.collections += c->geometryCounts().collections;
    sum.meshes += c->geometryCounts().meshes;
    sum.assemblies += c->geometryCounts().assemblies;
  }
  return sum;
}

}  // namespace

TEST_F(GameSceneTest, AStillMainMenuFrameMakesNoInterfaceGeometryAgain) {
  e.LoadScene(GAME_SCENE);
  ASSERT_TRUE(GameUIManager::Instance);
  // Three seconds let the opening finish; geometry it made later would be counted against the
  // still frames.
  runner.RunSeconds(3.0);
  ASSERT_TRUE(GameUIManager::Instance->mainMenuWindow->activeSelf());
  const engine::ui::GeometryCounts before = Sum(e);
  // Without this, a menu that never drew would pass, as zero equals zero.
  ASSERT_GT(before.meshes, 0u) << "the menu was never drawn";
  runner.RunFrames(10);
  const engine::ui::GeometryCounts after = Sum(e);
  EXPECT_EQ(after.collections, before.collections);
  EXPECT_EQ(after.meshes, before.meshes);
  EXPECT_EQ(after.assemblies, before.assemblies);
}
