// The window opens on its own thread while the scene builds; the scene's textures made meanwhile
// reach the window's renderer under the ids the scene holds, and a missing sound device holds
// nothing up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/runtime.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/render/pending_renderer.h"
#include "engine/render/render_system.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "tests/app/window_game.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ColdStart, SceneBuiltWhileTheWindowOpensDrawsItsFirstFrameWithNoSoundDevice) {
  // No such OpenAL driver: the device fails to open, as on a machine without sound.
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  test::TempDir data;
  PlayerSave::ResetForTests();
  engine::LogCapture log;
  {
    Options o;
    o.dataDir = data.path();
    o.windowInput = false;
    Runtime runtime(o);
    engine::Engine& e = runtime.engine();
    RegisterGameScene(e);
    e.LoadScene(GAME_SCENE);
    auto* pending = dynamic_cast<engine::render::PendingRenderer*>(&e.GetSystem<engine::render::RenderSystem>()->renderer());
    ASSERT_NE(pending, nullptr) << "the scene was built after the window had been waited for";
    std::vector<glm::ivec2> sizes;
    for (engine::render::TextureId id = 1; id <= pending->textureCount(); ++id) sizes.push_back(pending->TextureSize(id));
    ASSERT_FALSE(sizes.empty());

    ASSERT_TRUE(runtime.windowed()) << "run under xvfb-run";
    engine::render::Renderer& gl = runtime.render().renderer();
    EXPECT_STREQ(gl.name(), "opengl");
    for (std::size_t i = 0; i < sizes.size(); ++i)
      EXPECT_EQ(gl.TextureSize(static_cast<engine::render::TextureId>(i + 1)), sizes[i]) << "texture " << i + 1;

    runtime.Run(3, nullptr);
    EXPECT_GE(runtime.render().framesDrawn(), 1);
    EXPECT_GT(apptest::Variety(runtime.render().ReadScreen()), 0.2);
    auto* audio = e.GetSystem<engine::audio::AudioSystem>();
    audio->AwaitOpened();
    EXPECT_NE(audio->recording(), nullptr);
  }
  unsetenv("ALSOFT_DRIVERS");
  PlayerSave::ResetForTests();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sounds are recorded, not heard"));
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Renderer:"));
}

}  // namespace
