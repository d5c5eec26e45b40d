// The headless runtime over many scene reloads: what one load puts in the renderer, the next
// load must reuse, or a long career grows without bound.
#include <gtest/gtest.h>

#include "app/runtime.h"
#include "engine/core/runner.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "game/flow/game_manager.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Runtime, SceneReloadsKeepTheRendererTexturesLevel) {
  test::TempDir data;
  PlayerSave::ResetForTests();
  Options o;
  o.headless = true;
  o.dataDir = data.path();
  {
    Runtime runtime(o);
    RegisterGameScene(runtime.engine());
    runtime.engine().LoadScene(GAME_SCENE);
    auto* null = dynamic_cast<engine::render::NullRenderer*>(&runtime.render().renderer());
    ASSERT_NE(null, nullptr);
    engine::HeadlessRunner runner(runtime.engine(), 1.0f / 60.0f);
    auto reload = [&] {
      ASSERT_TRUE(GameManager::Instance);
      GameManager::Instance->ReloadScene();
      runner.RunFrames(30);
    };
    runner.RunFrames(30);
    reload();
    const int afterFirstReload = null->textureCount();
    for (int i = 0; i < 3; ++i) reload();
    EXPECT_EQ(null->textureCount(), afterFirstReload);
  }
  PlayerSave::ResetForTests();
}

}  // namespace
