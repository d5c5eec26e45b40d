// Broken content files under the whole game scene: each is reported naming its file and field, and
// the scene goes on (loading, pressing play, running frames) without a crash. A level or island that
// cannot be built is told to the player too, and another one stands in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/flow/game_manager.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

namespace fs = std::filesystem;
using scenetest::GameSceneTest;

struct Broken {
  const char* file;  // under the content folder
  const char* text;
  const char* message;  // logged, naming the file and the field
  const char* notice;   // the key told to the player, or none
  int savedLevel = 1;
};

// The shipped content with one file replaced: every other file is a link to the shipped one.
void MirrorWithOneFileBroken(const std::string& from, const std::string& to, const Broken& b) {
  const fs::path broken = fs::path(to) / b.file;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / fs::relative(entry.path(), from);
    if (entry.is_directory())
      fs::create_directories(target);
    else if (target != broken)
      fs::create_symlink(entry.path(), target);
  }
  if (*b.text) std::ofstream(broken) << b.text;
}

class BadContent : public GameSceneTest, public testing::WithParamInterface<Broken> {};

TEST_P(BadContent, IsReportedByFileAndFieldAndTheSceneGoesOn) {
  const Broken& b = GetParam();
  test::TempDir content("td_bad_content");
  MirrorWithOneFileBroken(e.resources.root(), content.path(), b);
  e.resources.SetRoot(content.path());
  WithSave([&] {
    while (PlayerSave::GetLevel() < b.savedLevel) PlayerSave::NextLevel();
  });
  engine::LogCapture log;
  e.LoadScene(GAME_SCENE);
  runner.RunFrames(3);
  EXPECT_TRUE(log.Contains(b.message));
  if (*b.notice) { EXPECT_TRUE(e.notices.Posted(b.notice)); }
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_FALSE(GameUIManager::Instance->loadingWindow->activeSelf());
  GameManager::Instance->PlayButton();
  runner.RunFrames(300);
  EXPECT_FALSE(GameUIManager::Instance->mainMenuWindow->activeSelf());  // the run started
  e.ReloadScene();
  runner.RunFrames(3);
  EXPECT_NE(GameManager::Instance, nullptr);
  EXPECT_FALSE(GameUIManager::Instance->loadingWindow->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadContent,
    testing::Values(
        Broken{"Levels/Level_1.json", R"({"WoodNeededForNextLevel": 10, "gates": [{"z": 5, "type": "Speed"}]})",
               "Levels/Level_1.json: gates[0]: type: must be one of", "content.level.Levels/Level_1"},
        Broken{"Levels/Level_1.json", "{\"finishZ\": 4", "Levels/Level_1.json: (root): -: not valid JSON at line 1",
               "content.level.Levels/Level_1"},
        Broken{"Levels/Level_5.json", "", "Level 5 could not be loaded from Levels/Level_5.json",
               "content.level.Levels/Level_5", 5},
        Broken{"Islands/Island_Hills.json", R"({"bridge": {"from": 1, "to": 9, "planks": "four"}})",
               "Islands/Island_Hills.json: bridge: planks: must be a whole number",
               "content.island.Islands/Island_Hills"},
        Broken{"Translations/English.json", R"({"DefaultTextTranslations": [{"Key": "NoSuchKey", "Text": 5}]})",
               "Translations/English.json: DefaultTextTranslations[0]: Key: unknown key", ""},
        Broken{"Translations/English.json", "[1, 2", "Translations/English.json: (root): -: not valid JSON", ""},
        Broken{"Animations/Player.json", R"({"parameters": [{"name": "FireRate", "type": "colour"}]})",
               "Animations/Player.json: parameters[0]: type: must be", ""}),
    [](const testing::TestParamInfo<Broken>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
