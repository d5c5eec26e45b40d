// Replay files: what a run's tape keeps survives the file exactly, a broken file (absurd numbers
// included) is refused by name and field, and a recorded career played back ends in the recorded state (with half its
// input it does not).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/replay/tape.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using replay::PointerKind;
using replay::Tape;

// Each field gets a value of its own, so one that is dropped or swapped with another on the way
// through the file shows up.
TEST(Tape, KeepsItsStartFrameTimesAndEventsExactly) {
  test::TempDir dir("td_tape");
  Tape t;
  t.seed = 77;
  t.clockMs = 1797000000123;
  t.width = 720;
  t.height = 1280;
  t.lang = "Russian";
  t.reachability = 0;
  // The length is given because a string built from the bare literal would end at its leading zero
  // byte and be empty. File contents can be any bytes.
  t.files["_1.xifer"] = std::string("\0\xff scrambled\n", 12);
  // The equal first two frames join into one entry, while the last stays apart because 0.0173 lies
  // between: four frames, three entries.
  for (float dt : {1 / 60.0f, 1 / 60.0f, 0.0173f, 1 / 60.0f}) t.AddFrame(dt);
  // 271/3 and 0.001 have no exact binary form, so a file that wrote too few digits would return a
  // different float.
  t.events = {{3, PointerKind::Down, 270.25f, 480.5f, -1}, {4, PointerKind::Move, 271.0f / 3, 1e-3f, 2}};
  t.frames = 4;
  t.hash = "0123456789abcdef";
  const std::string path = dir.path() + "/run.tape";
  std::string error;
  ASSERT_TRUE(replay::SaveTape(path, t, error)) << error;
  const auto back = replay::LoadTape(path, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, 77u);
  EXPECT_EQ(back->clockMs, 1797000000123);
  EXPECT_EQ(back->width, 720);
  EXPECT_EQ(back->lang, "Russian");
  EXPECT_EQ(back->reachability, 0);
  EXPECT_EQ(back->files, t.files);
  ASSERT_EQ(back->frameTimes.size(), 3u);  // runs of equal frame times are kept as one
  // Index 4 lies past the four added frames, so both tapes must also agree on what they give
  // beyond their end.
  for (std::uint64_t i = 0; i < 5; ++i) EXPECT_EQ(back->FrameSeconds(i), t.FrameSeconds(i)) << i;
  EXPECT_EQ(back->FrameSeconds(2), 0.0173f);
  ASSERT_EQ(back->events.size(), 2u);
  EXPECT_EQ(back->events[1].x, 271.0f / 3);
  EXPECT_EQ(back->events[1].y, 1e-3f);
  EXPECT_EQ(back->events[1].id, 2);
  EXPECT_EQ(back->events[1].kind, PointerKind::Move);
  EXPECT_EQ(back->hash, t.hash);
}

TEST(Tape, ABrokenFileIsRefusedNamingTheFieldAtFault) {
  test::TempDir dir("td_tape");
  Tape good;
  good.AddFrame(1 / 60.0f);
  std::string error;
  const std::string goodPath = dir.path() + "/good.tape";
  ASSERT_TRUE(replay::SaveTape(goodPath, good, error));
  std::stringstream text;
  text << std::ifstream(goodPath).rdbuf();
  // Cases start from a file that SaveTape wrote, so each differs from a valid one in a single
  // place and the refusal can be traced to it.
  const nlohmann::json base = nlohmann::json::parse(text.str());

  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    // The start of the text expected right after the path; it names the field first.
    const char* message;
  };
  const Case cases[] = {
      {"future version", [](auto& j) { j["version"] = 2; }, "version: only version 1 is known"},
      {"no seed", [](auto& j) { j.erase("seed"); }, "seed: missing or of the wrong type"},
      {"a path as a file name", [](auto& j) { j["files"]["../x"] = "00"; }, "files: entry '../x' is not a plain"},
      {"odd hex", [](auto& j) { j["files"]["a"] = "abc"; }, "files: entry 'a'"},
      {"zero frame time",
       [](auto& j) {
         // Each entry pairs a frame time with the number of frames it lasts. The inner braces
         // become a two-element array, since the JSON library makes an object only of pairs that
         // begin with a string.
         j["frameTimes"] = {{0.0, 5}};
       },
       "frameTimes: a frame time (s) outside"},
      {"unknown event kind",
       [](auto& j) {
         j["events"] = {{1, 7, 0.0, 0.0, -1}};
       },
       "events: an event kind other"},
      {"short event",
       [](auto& j) {
         // Two values, where a whole event has five.
         j["events"] = {{1, 0}};
       },
       "events: missing or of the wrong type"},
      {"bad reachability", [](auto& j) { j["reachability"] = 9; }, "reachability: not 0, 1 or 2"},
      {"negative frame count", [](auto& j) { j["frames"] = -5; }, "frames: not a whole number from 0 to 10000000"},
      {"endless frame count", [](auto& j) { j["frames"] = 1e15; }, "frames: not a whole number from 0 to 10000000"},
      {"fractional frame count", [](auto& j) { j["frames"] = 2.5; }, "frames: not a whole number"},
      {"tiny frame time",
       [](auto& j) {
         // Above zero, yet far under the least allowed frame time, so a mere test for a positive
         // number would let it through.
         j["frameTimes"] = {{1e-30, 5}};
       },
       "frameTimes: a frame time (s) outside 0.0001 to 1"},
      {"negative span",
       [](auto& j) {
         j["frameTimes"] = {{0.02, -1}};
       },
       "frameTimes: not a whole number from 1 to 10000000"},
      {"negative seed", [](auto& j) { j["seed"] = -1; }, "seed: not a whole number of at least 0"},
      {"huge width", [](auto& j) { j["width"] = 1e10; }, "width: not a whole number from 64 to 8192"},
      {"clock before the epoch", [](auto& j) { j["clockMs"] = -1; }, "clockMs: not a whole number from 0 to"},
      {"pointer far off",
       [](auto& j) {
         // Fits a double but not a float, so it has to be refused before it is narrowed.
         j["events"] = {{1, 0, 1e300, 0.0, -1}};
       },
       "events: a pointer x outside"},
      {"pointer id past int",
       [](auto& j) {
         // A whole number, but above 2147483647, the largest a 32-bit int holds.
         j["events"] = {{1, 0, 1.0, 0.0, 1e10}};
       },
       "events: not a whole number from -2147483648 to 2147483647"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one change does not carry over into the next.
    nlohmann::json j = base;
    c.change(j);
    const std::string path = dir.path() + "/broken.tape";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded; it also replaces the text of the case before.
    std::ofstream(path) << j.dump();
    EXPECT_FALSE(replay::LoadTape(path, error)) << c.what;
    EXPECT_NE(error.find(path + ": " + c.message), std::string::npos) << c.what << ": " << error;
  }
  // Not JSON at all, so there is no field to name and the message speaks of the file as a whole.
  std::ofstream(dir.path() + "/text.tape") << "not json";
  EXPECT_FALSE(replay::LoadTape(dir.path() + "/text.tape", error));
  EXPECT_NE(error.find("not a replay file"), std::string::npos) << error;
}

test::ProgramRun RunGame(const std::string& arguments) {
  return test::RunProgram(std::string(TD_GAME_EXE) + " " + arguments);
}

TEST(Replay, ARecordedCareerPlaysBackToTheSameStateAndTheSameStartWithFewerTouchesDoesNot) {
  test::TempDir data("td_replay_data"), dir("td_replay");
  const std::string tape = dir.path() + "/career.tape";
  const test::ProgramRun recorded =
      RunGame("--headless --autoplay --levels 1 --seed 5 --data-dir " + data.path() + " --record " + tape);
  ASSERT_EQ(recorded.status, 0) << recorded.out;
  const auto at = recorded.out.find("state hash ");
  ASSERT_NE(at, std::string::npos) << recorded.out;
  // "state hash " has 11 characters, so the hash begins 11 past the match; it is 16 characters
  // long.
  const std::string hash = recorded.out.substr(at + 11, 16);

  // Only the tape is passed: the seed, the level count and the data directory of the first run are
  // not repeated here.
  const test::ProgramRun played = RunGame("--replay " + tape);
  EXPECT_EQ(played.status, 0) << played.out;
  EXPECT_NE(played.out.find("state hash " + hash + " (as recorded)"), std::string::npos) << played.out;

  // The same start without the second half of its touches: the run ends elsewhere.
  std::string error;
  // The tape is loaded, cut and saved over itself. Its recorded hash stays as it was, so the next
  // playback is measured against the full run.
  auto changed = replay::LoadTape(tape, error);
  ASSERT_TRUE(changed) << error;
  // Makes sure the cut matters: from 11 events, halving keeps 5 and drops 6.
  ASSERT_GT(changed->events.size(), 10u);
  changed->events.resize(changed->events.size() / 2);
  ASSERT_TRUE(replay::SaveTape(tape, *changed, error)) << error;
  const test::ProgramRun other = RunGame("--replay " + tape);
  // A playback that ends in another state exits with 1, and its output still quotes the recorded
  // hash, which sets this apart from a tape that could not be read.
  EXPECT_EQ(other.status, 1) << other.out;
  EXPECT_NE(other.out.find("(recorded " + hash + ")"), std::string::npos) << other.out;
}

}  // namespace
