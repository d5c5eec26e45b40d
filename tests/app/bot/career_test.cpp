#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

struct Line {
  int level = 0, attempt = 0;
  std::string outcome;
};

// Runs the game executable and returns what it printed on its standard output.
std::string RunGame(const std::string& arguments) {
  return test::RunProgram(std::string(TD_GAME_EXE) + " " + arguments).out;
}

// A fresh player's first five levels, played by the bot headless: each is won within three attempts,
// every attempt prints one line of the documented form, and the summary says the career is complete.
TEST(Career, FirstFiveLevelsAreWonWithinThreeAttempts) {
  test::TempDir data("td_career");
  std::filesystem::create_directories(TD_REPLAY_DIR);
  const std::string tape = std::string(TD_REPLAY_DIR) + "/career_1_5.tape";
  SCOPED_TRACE("this run's replay file: " + tape + " (timber_dash --replay " + tape + ")");
  const std::string out =
      RunGame("--headless --autoplay --levels 5 --seed 3 --data-dir " + data.path() + " --record " + tape);
  const std::regex attempt(
      R"(level=(\d+) biome=(Hills|Desert|Snow|Forest) outcome=(won|lost|stuck) attempt=(\d+) wood=-?\d+ money=\d+ )"
      R"(damage=\d+ fire_rate=\d+ seconds=\d+\.\d( cause=\S+)?)");
  const std::regex replayLine(R"(replay file \S+, state hash [0-9a-f]{16})");
  const std::regex summary(R"(career result=(\w+) levels_won=(\d+) attempts=\d+ money=\d+ damage=\d+ fire_rate=\d+ )"
                           R"(game_seconds=\d+)");
  std::vector<Line> lines;
  std::string result;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string text = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    std::smatch m;
    if (std::regex_match(text, m, attempt))
      lines.push_back({std::stoi(m[1]), std::stoi(m[4]), m[3]});
    else if (std::regex_match(text, m, summary))
      result = m[1].str() + " " + m[2].str();
    else if (std::regex_match(text, replayLine))
      continue;
    else
      ADD_FAILURE() << "unexpected line: " << text;
  }
  EXPECT_EQ(result, "complete 5") << out;
  std::map<int, int> attemptsToWin;
  for (const Line& l : lines) {
    EXPECT_NE(l.outcome, "stuck") << "level " << l.level;
    EXPECT_LE(l.attempt, 3) << "level " << l.level;
    if (l.outcome == "won") attemptsToWin[l.level] = l.attempt;
  }
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(attemptsToWin.count(level), 1u) << "level " << level << "\n" << out;
}

// A fresh player's whole course and a few levels past it: every level is won within three attempts,
// and the balance table says so row by row, each loss with its cause, beside a chart of it.
TEST(Career, EveryLevelOfTheCourseAndSomePastItIsWonWithinThreeAttempts) {
#ifdef TD_SANITIZED
  // The course is a property of the content and the bot, which the release build checks; under the
  // sanitizers it takes over ten minutes, and the shorter careers here cover the same code.
  GTEST_SKIP() << "the whole course is played by the release build";
#endif
  test::TempDir data("td_career_long");
  const std::string csv = data.path() + "/balance.csv";
  const test::ProgramRun run =
      test::RunProgram(std::string(TD_GAME_EXE) + " --headless --levels 46 --seed 1 --data-dir " + data.path() + "/save" +
                       " --balance " + csv);
  ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
  std::ifstream in(csv);
  std::string line;
  std::getline(in, line);
  ASSERT_EQ(line, "level,biome,attempts,won,money,damage_level,fire_rate_level,items_unlocked,items,upgrade_price,losses");
  std::map<int, int> attempts;
  int rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
    if (line.back() == ',') cells.emplace_back();
    ASSERT_EQ(cells.size(), 11u) << line;
    const int level = std::stoi(cells[0]), tries = std::stoi(cells[2]);
    EXPECT_EQ(cells[3], "1") << line;
    EXPECT_LE(tries, 3) << line;
    EXPECT_EQ(static_cast<int>(std::count(cells[10].begin(), cells[10].end(), ';')) + !cells[10].empty(), tries - 1)
        << "one cause per lost attempt: " << line;
    attempts[level] = std::max(attempts[level], tries);
  }
  EXPECT_EQ(rows, 46);
  for (int level = 1; level <= 43; ++level) EXPECT_EQ(attempts.count(level), 1u) << "level " << level;
  std::ifstream chart(data.path() + "/balance.png", std::ios::binary);
  EXPECT_TRUE(chart.good());
}

// Numbers that once hung the run or let it claim a career it never played: refused before a frame
// is played, with the option and its range named, and never a "complete" summary.
TEST(Career, AbsurdNumbersOrASidewaysScreenPlayNothingAndNeverClaimACompleteCareer) {
  test::TempDir data("td_career_bad");
  for (const char* args : {"--levels nan", "--levels inf", "--levels 1e10", "--frame-time nan", "--frame-time 1e-30",
                           "--size 1e10x1e10", "--size 100000x64", "--size 960x540"}) {
    const test::ProgramRun run =
        test::RunProgram(std::string(TD_GAME_EXE) + " --headless --data-dir " + data.path() + " " + args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_EQ(run.out.find("career result"), std::string::npos) << args << "\n" << run.out;
  }
}

// A save at the int range's edge (damage level and money): prices and the reward stay within the
// range, and the bot spends the fortune a few upgrades per menu, so the level is still won.
TEST(Career, AnUpgradeLevelAndMoneyAtTheIntLimitStillWinTheLevel) {
  test::TempDir data("td_career_edge");
  const std::string exe = TD_GAME_EXE;
  const std::string save = data.path() + "/_1.xifer", json = data.path() + "/save.json";
  test::RunProgram(exe + " --headless --frames 1 --data-dir " + data.path());  // writes a new player's save
  const test::ProgramRun decoded = test::RunProgram(exe + " save decode " + save);
  ASSERT_EQ(decoded.status, 0) << decoded.out;
  nlohmann::json record = nlohmann::json::parse(decoded.out);
  record["DamageLevel"] = 2147483647;
  record["Money"] = 2147483647;
  std::ofstream(json) << record.dump();
  ASSERT_EQ(test::RunProgram(exe + " save encode " + json + " " + save).status, 0);
  std::filesystem::remove(save + ".bak");

  const test::ProgramRun run =
      test::RunProgram(exe + " --headless --levels 1 --seed 3 --data-dir " + data.path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("career result=complete levels_won=1 "), std::string::npos) << run.out;
  // Loading brings the level into what the shop sells; what is left is still far past any career.
  std::smatch damage;
  ASSERT_TRUE(std::regex_search(run.out, damage, std::regex(R"(career result=\S+ .* damage=(\d+) )"))) << run.out;
  EXPECT_GE(std::stoll(damage[1]), 1000000) << run.out;
}

}  // namespace
