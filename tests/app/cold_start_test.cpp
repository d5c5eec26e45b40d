// The scene builds on a worker while the main thread opens the window; the scene's textures made meanwhile reach the window's renderer under the ids the scene holds, and a
// missing sound device holds nothing up. Start-up writes no settings before the first frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>

#include "app/runtime.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runner.h"
#include "engine/core/log.h"
#include "engine/platform/app_setup.h"
#include "engine/render/pending_renderer.h"
#include "engine/render/render_system.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "tests/app/window_game.h"
#include "tests/support/temp_dir.h"

namespace {

// SDL's video and events belong to the main thread: the window opens here while the scene builds
// on a worker, whose log lines are written here once it is done. No such OpenAL driver: the sound
// device fails to open, as on a machine without sound, and holds nothing up.
TEST(ColdStart, WindowOpensOnTheMainThreadWhileAWorkerBuildsTheSceneWithNoSoundDevice) {
  setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  test::TempDir data;
  PlayerSave::ResetForTests();
  engine::LogCapture log;
  const unsigned long mainThread = SDL_ThreadID();
  unsigned long loggedOn = 0;
  const int listener = engine::Log::AddListener([&](const std::string& message, const std::string&, engine::LogType) {
    if (message == "built off the main thread") loggedOn = SDL_ThreadID();
  });
  {
    Options o;
    o.dataDir = data.path();
    o.windowInput = false;
    Runtime runtime(o);
    std::vector<glm::ivec2> sizes;
    bool pendingWhileBuilding = false;
    runtime.BuildWhileWindowOpens([&](engine::Engine& e) {
      RegisterGameScene(e);
      e.LoadScene(GAME_SCENE);
      auto* pending = dynamic_cast<engine::render::PendingRenderer*>(&e.GetSystem<engine::render::RenderSystem>()->renderer());
      pendingWhileBuilding = pending != nullptr;
      for (engine::render::TextureId id = 1; pending && id <= pending->textureCount(); ++id)
        sizes.push_back(pending->TextureSize(id));
      engine::Log::Info("built off the main thread");
    });
    EXPECT_TRUE(pendingWhileBuilding);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(runtime.startThreads().window, mainThread);
    EXPECT_NE(runtime.startThreads().scene, 0ul);
    EXPECT_NE(runtime.startThreads().scene, mainThread);
    EXPECT_EQ(loggedOn, mainThread) << "a log line of the worker reached the listeners on its own thread";

    ASSERT_TRUE(runtime.windowed()) << "run under xvfb-run";
    engine::render::Renderer& gl = runtime.render().renderer();
    EXPECT_STREQ(gl.name(), "opengl");
    for (std::size_t i = 0; i < sizes.size(); ++i)
      EXPECT_EQ(gl.TextureSize(static_cast<engine::render::TextureId>(i + 1)), sizes[i]) << "texture " << i + 1;
    runtime.Run(3, nullptr);
    EXPECT_GE(runtime.render().framesDrawn(), 1);
    EXPECT_GT(apptest::Variety(runtime.render().ReadScreen()), 0.2);
    auto* audio = runtime.engine().GetSystem<engine::audio::AudioSystem>();
    audio->AwaitOpened();
    EXPECT_NE(audio->recording(), nullptr);
  }
  unsetenv("ALSOFT_DRIVERS");
  engine::Log::RemoveListener(listener);
  PlayerSave::ResetForTests();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "sounds are recorded, not heard"));
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Renderer:"));
}

// The file's identity: a new write replaces it by another file.
std::string Written(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// A fresh data folder gets its settings in one write, after the first frame; the next start,
// changing nothing, writes none.
TEST(ColdStart, SettingsAreWrittenOnceAfterTheFirstFrameAndNotAgainWhenNothingChanged) {
  test::TempDir data;
  const std::string path = data.path() + "/" + engine::platform::kSettingsFileName;
  Options o;
  o.headless = true;
  o.dataDir = data.path();
  std::string first;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "fresh folder" : "second start");
    PlayerSave::ResetForTests();
    Runtime runtime(o);
    engine::Engine& e = runtime.engine();
    RegisterGameScene(e);
    e.LoadScene(GAME_SCENE);
    engine::HeadlessRunner runner(e);
    runner.RunFrames(1);
    if (start == 0) {
      EXPECT_EQ(Written(path), "") << "written on the way to the first frame";
      runner.RunFrames(1);
      first = Written(path);
      ASSERT_NE(first, "");
    }
    runner.RunFrames(30);
    EXPECT_EQ(Written(path), first);
  }
  PlayerSave::ResetForTests();
}

}  // namespace
