/*
 * Loads the game scene without a window and checks what start-up leaves behind: which level
 * stands, when it appears, and which backdrop, ground and font it uses. Most tests prepare the
 * save or the content first, load a scene, run a few frames if needed and then look at the live
 * singletons. The order matters, because the scene reads the save and the content root while it
 * loads. The save is static and outlives a scene load, so one test can load several times and see
 * its level carried along.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/core/awake_start_managers.h"
#include "game/flow/game_manager.h"
#include "game/flow/initializer_after_load.h"
#include "game/flow/main_menu_managers.h"
#include "game/flow/sign_in_gate.h"
#include "game/run/level.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

using scenetest::GameSceneTest;

namespace {

// The game scene with the sign-in gate moved to the front of the initialisation list.
void RegisterGateFirst(engine::Engine& e) {
  // The normal scene is built first and only its list is reordered, so the gate's place is the one
  // difference between the two scenes. The rotation moves the gate to the front and keeps the
  // others in order: a, b, gate, c becomes gate, a, b, c. It relies on the list holding an object
  // with a SignInGate.
  e.RegisterScene("GateFirst", [](engine::Scene& scene) {
    BuildGameScene(scene);
    auto* awake = scene.Find("AwakeManager")->GetComponent<AwakeManager>();
    auto gate = std::find_if(awake->objs.begin(), awake->objs.end(),
                             [](auto& o) { return o->template GetComponent<SignInGate>() != nullptr; });
    std::rotate(awake->objs.begin(), gate, gate + 1);
  });
}

// An empty name means that no level exists yet, which lets the tests compare before and after
// without touching a null instance.
std::string LevelName() { return Level::Instance ? Level::Instance->gameObject().name() : ""; }

}  // namespace

// No frame runs before the first check, so with the gate last the level must already stand when
// LoadScene returns.
TEST_F(GameSceneTest, TheGateLastBuildsTheLevelInsideTheCreationPassTheGateFirstATenthLater) {
  e.LoadScene(GAME_SCENE);
  EXPECT_EQ(LevelName(), "Level_1");

  RegisterGateFirst(e);
  e.LoadScene("GateFirst");
  EXPECT_EQ(LevelName(), "");
  runner.RunFrames(5);  // 0.083 s
  EXPECT_EQ(LevelName(), "");
  runner.RunFrames(1);  // 0.1 s: the second check
  EXPECT_EQ(LevelName(), "Level_1");
  // The sign-in has failed, yet the level was built: the gate delays the start but does not block
  // it.
  EXPECT_EQ(SignInGate::LogInStatus, LogInResult::Fail);
}

TEST_F(GameSceneTest, LevelsPastTheLastTemplateDrawAReplayTemplateAnewEachLoad) {
  WithSave([] {
    // Forty-two steps take a new save from level 1 to level 43, the last one that still loads the
    // template of its own number.
    for (int i = 1; i < 43; ++i) PlayerSave::NextLevel();
  });
  e.LoadScene(GAME_SCENE);
  EXPECT_EQ(LevelName(), "Level_43");
  // Level 44 has no template of its own, so from here each load must pick one from 20 to 43.
  PlayerSave::NextLevel();
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    e.LoadScene(GAME_SCENE);
    const std::string name = LevelName();
    const int n = std::stoi(name.substr(name.find('_') + 1));
    EXPECT_GE(n, 20);
    EXPECT_LE(n, 43);
    seen.insert(name);
  }
  // Twelve loads that all gave one name would mean the draw was made once and kept.
  EXPECT_GT(seen.size(), 1u);
  // The drawn number only chooses the layout; the saved level stays 44 through all the loads.
  EXPECT_EQ(PlayerSave::GetLevel(), 44);
}

TEST_F(GameSceneTest, SnowBuildsOnlyTheSnowBackdropAndHandsTheSnowGround) {
  WithSave([] {
    PlayerSave::NextBiome();
    PlayerSave::NextBiome();
  });
  e.LoadScene(GAME_SCENE);
  auto& scene = e.activeScene();
  ASSERT_NE(scene.Find("SnowBG"), nullptr);
  EXPECT_TRUE(scene.Find("SnowBG")->activeSelf());
  // The other backdrops must be absent from the scene, not merely switched off.
  for (const char* other : {"HillsBG", "DesertBG", "ForestBG"}) EXPECT_EQ(scene.Find(other), nullptr) << other;
  auto* floor = Level::Instance->runFloor.get();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->GetComponent<engine::render::MeshRenderer>()->sharedMaterial()->name, "Snow");
}

TEST_F(GameSceneTest, ADamagedLevelFileIsToldAndTheChainEndsOnAnotherLevel) {
  test::TempDir content("td_content");
  // Everything but Levels is linked rather than copied, and Levels is made anew so that it holds
  // just the two files written below. This must run before SetRoot, since it lists the root still
  // in use.
  for (auto& entry : std::filesystem::directory_iterator(e.resources.root()))
    if (entry.path().filename() != "Levels")
      std::filesystem::create_directory_symlink(entry.path(), content.path() + "/" + entry.path().filename().string());
  std::filesystem::create_directories(content.path() + "/Levels");
  // Valid JSON with text where a whole number belongs, so the level's own check has to refuse it,
  // not the JSON parser.
  std::ofstream(content.path() + "/Levels/Level_1.json") << R"({"WoodNeededForNextLevel": "many"})";
  std::ofstream(content.path() + "/Levels/Level_30.json")
      << *engine::Resources(engine::Resources::DefaultRoot()).LoadText("Levels/Level_30");
  e.resources.SetRoot(content.path());
  // The capture has to exist before the load, or the complaint about the level file would go by
  // unseen.
  engine::LogCapture log;
  e.LoadScene(GAME_SCENE);
  runner.RunFrames(3);
  EXPECT_TRUE(log.Contains("Levels/Level_1.json: (root): WoodNeededForNextLevel: must be a whole number"));
  EXPECT_TRUE(e.notices.Posted("content.level.Levels/Level_1"));
  // The replay templates are drawn until one builds: here only Level_30 can.
  ASSERT_NE(Level::Instance, nullptr);
  EXPECT_EQ(Level::Instance->gameObject().name(), "Level_30");
  // The loading window must close even when the first level could not be built.
  EXPECT_FALSE(GameUIManager::Instance->loadingWindow->activeSelf());
}

TEST(AfterLoad, OutlineFreeFontOnApplePlatformsOnly) {
  struct Case {
    engine::PlatformKind platform;
    bool takesFont;
  };
  // Each platform gets an engine of its own, so a font swapped in one row cannot carry over to the
  // next.
  for (const Case c : {Case{engine::PlatformKind::Android, false}, Case{engine::PlatformKind::IPhonePlayer, true},
                       Case{engine::PlatformKind::OSXPlayer, true}, Case{engine::PlatformKind::LinuxPlayer, false}}) {
    engine::Engine e;
    e.app.platform = c.platform;
    auto& init = e.CreateObject("Init").AddComponent<InitializerAfterLoad>();
    auto& text = e.CreateObject("Text").AddComponent<engine::ui::Text>();
    auto original = text.font;
    init.allTexts = {&text};
    init.noOutlineFont = engine::ui::Font::DefaultBold();
    init.SetIOsFont();
    // The rows that expect false also rely on a new Text not starting out with the bold default
    // font.
    EXPECT_EQ(text.font == init.noOutlineFont, c.takesFont) << engine::PlatformName(c.platform);
  }
}

TEST_F(GameSceneTest, AMenuSceneLoadsTheSaveAndItsPlayControlOpensTheGameScene) {
  e.RegisterScene("Menu", [](engine::Scene& s) {
    auto& m = s.CreateObject("MainMenuManager");
    m.AddComponent<MainMenuManager>();
    s.CreateObject("Ads").AddComponent<AdsManager>();
    auto& auth = s.CreateObject("OrviAuth");
    auth.AddComponent<SignInGate>();
    auto& awake = s.CreateObject("AwakeManager").AddComponent<AwakeManager>();
    awake.objs = {&m, &auth};
  });
  e.LoadScene("Menu");
  // Nothing here calls WithSave, so the save can only have been loaded by the menu scene itself.
  EXPECT_TRUE(PlayerSave::saveAlreadyLoaded);
  EXPECT_FALSE(GameManager::Instance);
  MainMenuManager::Instance->PlayButton();
  // The press is followed by one frame, within which the scene must change and its first level be
  // built.
  runner.Step();
  EXPECT_EQ(e.activeScene().name(), GAME_SCENE);
  EXPECT_EQ(LevelName(), "Level_1");
}
