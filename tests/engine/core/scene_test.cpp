/*
 * Registers scenes as builder functions and loads them by name or index. A load asked for between
 * frames takes effect at once, while one asked for inside a frame waits for its end. Builder
 * counts, Ref handles and a journal show what was rebuilt, kept or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/probe.h"

using engine::Engine;
using engine::Ref;

namespace {
int g_staticCounter = 0;  // only static state survives a reload
}

TEST(Scenes, ReloadRecreatesEverythingButSurvivorsAndStatics) {
  Engine e;
  int builds = 0;
  Ref<engine::GameObject> survivor;
  e.RegisterScene("Menu", [](engine::Scene& s) { s.CreateObject("menu"); });
  e.RegisterScene("GameScene", [&](engine::Scene& s) {
    ++builds;
    ++g_staticCounter;
    s.CreateObject("level");
    // The builder runs again on each reload; the handle keeps it from making a second keeper while
    // the first is alive.
    if (!survivor) {
      auto& keep = s.CreateObject("keeper");
      e.DontDestroyOnLoad(keep);
      survivor = &keep;
    }
  });
  e.LoadScene("GameScene");
  EXPECT_EQ(e.activeScene().name(), "GameScene");
  // Indexes follow registration order from zero, so Menu is 0.
  EXPECT_EQ(e.activeScene().buildIndex(), 1);
  Ref<engine::GameObject> level(e.activeScene().Find("level"));
  ASSERT_TRUE(level);

  // Asked for inside a frame, the load waits for the frame's end.
  struct Reloader : engine::Component {
    bool levelSeenInLateUpdate = false;
    void Update() override { engine().ReloadScene(); }
    void LateUpdate() override { levelSeenInLateUpdate = engine().activeScene().Find("level") != nullptr; }
  };
  Ref<Reloader> reloader(&survivor->AddComponent<Reloader>());
  e.Step(0.02f);  // Start
  e.Step(0.02f);
  EXPECT_TRUE(reloader->levelSeenInLateUpdate);
  // Otherwise the next Step would ask for GameScene again after Menu has been loaded.
  reloader->SetEnabled(false);
  // The handle goes false with the old object, even though the rebuilt scene has a new one of the
  // same name.
  EXPECT_FALSE(level);
  EXPECT_TRUE(e.activeScene().Find("level"));
  EXPECT_TRUE(survivor);
  // One direct load plus one reload in each of the two frames.
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(g_staticCounter, 3);

  e.LoadScene(0);
  e.Step(0.02f);
  EXPECT_EQ(e.activeScene().name(), "Menu");
  EXPECT_TRUE(survivor);
}

TEST(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
  engine::LogCapture log;
  Engine e;
  e.LoadScene("Nowhere");
  e.LoadScene(3);
  EXPECT_FALSE(e.IsSceneLoadPending());
  EXPECT_TRUE(log.Contains("Nowhere"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST(Scenes, UnloadSendsDisableAndDestroyToEveryComponent) {
  std::vector<std::string> j;
  Engine e;
  e.RegisterScene("A", [&](engine::Scene& s) { s.CreateObject("x").CreateChild("y").AddComponent<test::Probe>(&j); });
  e.RegisterScene("B", [](engine::Scene&) {});
  e.LoadScene("A");
  e.Step(0.02f);
  e.LoadScene("B");
  e.Step(0.02f);
  // Must stop the test here, since the index below would wrap around on a shorter journal.
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[j.size() - 2], "OnDisable");
  EXPECT_EQ(j.back(), "OnDestroy");
}
