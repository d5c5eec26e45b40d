// Broken content under the real game: a level or island file that cannot be built is told, and the
// bot's career plays on to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/resources.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Broken {
  const char* file;     // under the content folder
  std::string text;     // empty: the file is removed
  const char* message;  // in the log
  int levelsBefore;     // levels won with sound content first, so the save reaches the broken level
};

// The shipped content with one file (or a folder's files) replaced or left out; every other file links
// to the shipped one.
void Mirror(const std::string& to, const Broken& b) {
  const std::string from = engine::Resources::DefaultRoot();
  const fs::path broken = fs::path(to) / b.file;
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / fs::relative(entry.path(), from);
    if (entry.is_directory())
      fs::create_directories(target);
    else if (target != broken && target.parent_path() != broken)
      fs::create_symlink(entry.path(), target);
  }
  if (!b.text.empty()) std::ofstream(broken) << b.text;
}

// A run is cut at a frame count far past two levels, so a game that does not go on fails, not hangs.
test::ProgramRun Career(const std::string& content, const std::string& data, int levels) {
  const std::string env = content.empty() ? "" : "TIMBER_CONTENT_DIR=" + content + " ";
  return test::RunProgram("{ " + env + TD_GAME_EXE + " --headless --frames 30000 --levels " + std::to_string(levels) +
                          " --data-dir " + data + " 2>&1; }");
}

std::string ManyTargets() {
  std::string text = R"({"WoodNeededForNextLevel": 1, "finishZ": 100, "islandSpawnPoint": [0, 0, 114],
    "floors": [{"from": -10, "to": 115}], "targets": [)";
  for (int i = 0; i < 200000; ++i) text += std::string(i ? "," : "") + R"({"z": 50, "drop": "Wood"})";
  return text + "]}";
}

const char* const kLevel = R"({"WoodNeededForNextLevel": 1, "finishZ": 100, "islandSpawnPoint": [0, 0, 114],
  "floors": [{"from": -10, "to": 115}], )";

// The level that stood in was played: attempts won or lost, never stuck, and the career ended by
// itself; it exits 0 exactly when it won every level asked for. (A stand-in drawn from the later
// templates can be too hard for an early save: the bot may give up on it.)
void ExpectPlayedOn(const test::ProgramRun& run) {
  EXPECT_NE(run.out.find(" outcome="), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("outcome=stuck"), std::string::npos) << run.out;
  const bool complete = run.out.find("career result=complete levels_won=2") != std::string::npos;
  EXPECT_TRUE(complete || run.out.find("career result=gave_up") != std::string::npos) << run.out;
  EXPECT_EQ(run.status, complete ? 0 : 1);
}

class BadContentCareer : public testing::TestWithParam<Broken> {};

TEST_P(BadContentCareer, IsToldAndTheCareerGoesOn) {
  const Broken& b = GetParam();
  test::TempDir content("td_career_content"), data("td_career_data");
  if (b.levelsBefore > 0) { ASSERT_EQ(Career("", data.path(), b.levelsBefore).status, 0); }
  Mirror(content.path(), b);
  const test::ProgramRun run = Career(content.path(), data.path(), 2);
  EXPECT_NE(run.out.find(b.message), std::string::npos) << run.out;
  ExpectPlayedOn(run);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadContentCareer,
    testing::Values(
        Broken{"Levels/Level_1.json", "", "Level 1 could not be loaded from Levels/Level_1.json", 0},
        Broken{"Levels/Level_5.json", "", "Level 5 could not be loaded from Levels/Level_5.json", 4},
        Broken{"Levels/Level_1.json", "{\n \"finishZ\": 4,\n",
               "Levels/Level_1.json: (root): -: not valid JSON at line 3", 0},
        Broken{"Levels/Level_1.json",
               std::string(kLevel) + R"("gates": [{"z": 5, "type": "FireRate", "operation": "Multiply",
                 "amount": 1000000}]})",
               "Levels/Level_1.json: gates[0]: amount: must be between 0 and 10, not 1000000", 0},
        Broken{"Levels/Level_1.json",
               std::string(kLevel) + R"("gates": [{"z": 5, "type": "Wood", "operation": "Multiply",
                 "amount": 1000000}]})",
               "Levels/Level_1.json: gates[0]: amount: must be between 0 and 10, not 1000000", 0},
        Broken{"Levels/Level_1.json", ManyTargets(), "Levels/Level_1.json: (root): targets: has 200000 entries", 0},
        Broken{"Levels/Level_2.json",
               R"({"WoodNeededForNextLevel": 1, "finishZ": 100, "islandSpawnPoint": [0, 0, 1e300],
                   "floors": [{"from": -10, "to": 115}]})",
               "Levels/Level_2.json: (root): islandSpawnPoint: z must be between 0 and 300", 1},
        Broken{"Islands/Island_Hills.json", "",
               "The island could not be loaded from Islands/Island_Hills.json; another island stands in", 0},
        Broken{
            "Islands/Island_Hills.json",
            R"({"bridge": {"from": 1, "to": 9, "planks": 4}, "grounds": [{"center": [0, 0, 24], "size": [1e30, 1, 30]}]})",
            "Islands/Island_Hills.json: grounds[0]: size: x must be between 0 and 200", 0}),
    [](const testing::TestParamInfo<Broken>& info) { return "Case" + std::to_string(info.index); });

// Not one level file can be built: the built-in level stands in for every level.
TEST(BadContentCareer, WithoutAnyLevelFileTheBuiltInLevelIsPlayed) {
  test::TempDir content("td_career_content"), data("td_career_data");
  Mirror(content.path(), {"Levels", "", "", 0});
  const test::ProgramRun run = Career(content.path(), data.path(), 2);
  EXPECT_NE(run.out.find("Level 1 could not be loaded from Levels/Level_1.json"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("career result=complete levels_won=2"), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 0);
}

}  // namespace
