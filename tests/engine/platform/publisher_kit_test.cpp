/*
 * Drives the kit against files in a temporary folder and checks the JSON lines it leaves and what
 * it logs. Where lines are read back, the engine's clock is pinned and handed to the kit, so the
 * time in each is known beforehand. The test with an unwritable path has no file to read, so it
 * judges by the log alone.
 */
#include "engine/platform/publisher_kit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::platform::PublisherKit;

// An absent file gives no lines, which the caller's count check catches. A line that is not JSON
// makes parse throw, and that fails the test.
std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::istringstream in(engine::platform::ReadFile(path).value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(PublisherKit, EventsGoToTheLogAndAppendAsJsonLines) {
  test::TempDir dir;
  const std::string path = dir.File(PublisherKit::kFileName);
  engine::Engine e;
  e.PinClock(std::chrono::system_clock::from_time_t(1700000000));  // 2023-11-14 22:13:20 UTC
  auto& kit = e.AddSystem<PublisherKit>(path, &e.clock);
  EXPECT_EQ(PublisherKit::Current(), &kit);
  LogCapture log;
  kit.GameStarted(7);
  kit.GameFinished(false, 0.0f);
  {
    PublisherKit again(path, &e.clock);  // a restart appends, it does not replace
    again.GameFinished(true, 2.5f);
  }
  EXPECT_TRUE(log.Contains(LogType::Log, "level 7"));
  EXPECT_TRUE(log.Contains(LogType::Log, "completed false"));
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "game_started");
  EXPECT_EQ(lines[0]["level"], 7);
  EXPECT_EQ(lines[0]["time"], "2023-11-14T22:13:20Z");
  EXPECT_EQ(lines[1]["event"], "game_finished");
  EXPECT_EQ(lines[1]["completed"], false);
  EXPECT_EQ(lines[1]["score"], 0.0);
  EXPECT_EQ(lines[2]["completed"], true);
  EXPECT_EQ(lines[2]["score"], 2.5);
}

TEST(PublisherKit, AFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  test::TempDir dir;
  PublisherKit kit(dir.File("missing/folder/events.jsonl"));
  LogCapture log;
  kit.GameStarted(1);
  kit.GameFinished(true, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(log.Contains(LogType::Log, "level 1"));
  EXPECT_EQ(log.Count(LogType::Error), 4);  // the failed append and the kit's own line, per event
}

// The lines are written by hand, in a kept buffer: each must be the bytes the JSON library writes
// for the same members, numbers of every kind and the missing score included.
TEST(PublisherKit, EachLineIsTheJsonLibrarysDumpOfItsMembers) {
  test::TempDir dir;
  const std::string path = dir.File(PublisherKit::kFileName);
  engine::Engine e;
  e.PinClock(std::chrono::system_clock::from_time_t(1700000000));
  PublisherKit kit(path, &e.clock);
  // Picked for the ways a float can print: signed zero, values inexact in binary, large and small
  // exponents, the ends of the type's range, and the two kinds JSON has no number for.
  const float scores[] = {0.0f, -0.0f, 2.5f, 0.1f, 1e20f, 1e-7f, 123456.789f, FLT_MAX, -FLT_MIN,
                          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // The lowest int is a subtraction because 2147483648 does not fit an int.
  const int levels[] = {0, 1, -7, 2147483647, -2147483647 - 1};
  std::string expected;
  const nlohmann::json time = "2023-11-14T22:13:20Z";
  for (int level : levels) {
    kit.GameStarted(level);
    expected += nlohmann::json{{"event", "game_started"}, {"level", level}, {"time", time}}.dump() + "\n";
  }
  for (float score : scores)
    for (bool completed : {false, true}) {
      kit.GameFinished(completed, score);
      nlohmann::json line{{"event", "game_finished"}, {"completed", completed}, {"time", time}};
      // The library's object sorts its keys, so score, though added last, prints between event and
      // time.
      line["score"] = std::isfinite(score) ? nlohmann::json(score) : nlohmann::json(nullptr);
      expected += line.dump() + "\n";
    }
  // Comparing the whole file, 5 level lines and 11 * 2 score lines, also checks their order and
  // line ends.
  EXPECT_EQ(engine::platform::ReadFile(path), expected);
}

}  // namespace
