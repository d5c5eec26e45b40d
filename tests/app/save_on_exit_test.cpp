// The game's progress on its way out: written on a normal end and on SIGTERM, and a run whose
// saves could not be written says so on screen and in its exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/runtime.h"
#include "engine/core/runner.h"
#include "engine/platform/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/save/data_between_scene.h"
#include "game/save/player_save.h"
#include "game/save/save_codec.h"
#include "game/scenes/game_scene.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Game() { return TD_GAME_EXE; }

PlayerSaveData SavedIn(const std::string& folder) {
  const auto text = engine::platform::ReadFile(folder + "/_1.xifer");
  if (!text) return {};
  return DecodeSaveFile(*text, DataBetweenScene::Msg(), DateTime()).value_or(PlayerSaveData());
}

// The number after `name=` in the last line of `out` that has it; -1 without one.
int LastValue(const std::string& out, const std::string& name) {
  int value = -1;
  std::smatch m;
  const std::regex re("\\b" + name + "=(-?[0-9]+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    value = std::stoi((*it)[1]);
  return value;
}

// The reward of the last level is in the save when the career ends, not only in the summary.
TEST(SaveOnExit, AHeadlessCareerEndsWithItsSummaryInTheSave) {
  test::TempDir data;
  const auto run = test::RunProgram(Game() + " --headless --levels 3 --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_NE(run.out.find("career result=complete"), std::string::npos) << run.out;
  const PlayerSaveData saved = SavedIn(data.path());
  EXPECT_EQ(saved.Money, LastValue(run.out, "money")) << run.out;
  EXPECT_EQ(saved.Level, 4);
}

// SIGTERM between levels: the game stops between frames and writes what it has.
TEST(SaveOnExit, SigtermSavesBeforeTheGameEnds) {
  test::TempDir data;
  const std::string out = data.path() + "/out.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    const std::string dir = data.path() + "/save";
    execl(Game().c_str(), "timber_dash", "--headless", "--levels", "20", "--frame-time", "0.05", "--data-dir",
          dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Waits for the first finished level, however slow the machine.
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (text.find("outcome=") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_NE(text.find("outcome="), std::string::npos);
  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal, not by itself";
  std::ifstream in(out);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("career result=unfinished"), std::string::npos) << text;
  const PlayerSaveData saved = SavedIn(data.path() + "/save");
  EXPECT_GE(saved.Money, LastValue(text, "money")) << text;
  EXPECT_GE(saved.Level, 2) << text;
}

// Saves that cannot be written (a data folder under a plain file) make the headless run fail.
TEST(SaveOnExit, ARunWhoseSavesFailedExitsNonZero) {
  test::TempDir data;
  ASSERT_TRUE(engine::platform::WriteFileAtomic(data.path() + "/plain", "x"));
  const auto run = test::RunProgram(Game() + " --headless --levels 1 --data-dir " + data.path() + "/plain/data");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("save result=failed"), std::string::npos) << run.out;
}

bool Shows(engine::Engine& e, const std::string& fragment) {
  for (auto* canvas : e.FindObjectsOfType<engine::ui::Canvas>())
    for (const auto& entry : canvas->CollectGraphics())
      if (auto* text = dynamic_cast<engine::ui::Text*>(entry.graphic))
        if (text->text.find(fragment) != std::string::npos) return true;
  return false;
}

// A full disk: the player reads it once on screen, however many save points fail.
TEST(SaveOnExit, AFullDiskIsShownOnScreenOnce) {
  test::TempDir data;
  PlayerSave::ResetForTests();
  Options o;
  o.headless = true;
  o.dataDir = data.path();
  {
    Runtime runtime(o);
    auto& e = runtime.engine();
    RegisterGameScene(e);
    engine::platform::SimulateWriteFailureAfter(0);  // as a full disk fails a write
    e.LoadScene(GAME_SCENE);
    engine::HeadlessRunner runner(e);
    runner.RunFrames(2);
    EXPECT_TRUE(e.notices.Posted("save.write.ENOSPC"));
    EXPECT_TRUE(Shows(e, "No space left on device"));
    const int failed = PlayerSave::FailedWrites();
    EXPECT_GE(failed, 1);
    PlayerSave::AddPlayTime(1.0f);
    EXPECT_EQ(PlayerSave::FailedWrites(), failed + 1);
    EXPECT_TRUE(e.notices.pending().empty());  // the same cause is not posted again
    engine::platform::SimulateWriteFailureAfter(-1);
  }
  PlayerSave::ResetForTests();
}

}  // namespace
