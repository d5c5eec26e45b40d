// The save fuzz target's second mode, for a bounded time: every seed and a stream of structured
// mutations of it (members set to edge values, given the wrong type, removed or renamed) become the
// save of a fresh run that loads it and plays; a run that builds no level, leaves a member out of
// range or hangs fails the program, and the input is kept in the artifact folder.
//   save_level_fuzz [--runs N] [--seconds S] [--seed N] [--frames F] [--artifacts DIR] SEED_FOLDER...
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "fuzz/save_level_fuzz_input.h"
#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr unsigned WATCHDOG_SECONDS = 60;  // one input; a frame loop that never ends is a freeze
char g_current[4096];

extern "C" void OnHang(int) {
  const char msg[] = "save_level_fuzz: an input hung; it is kept as ";
  (void)!::write(2, msg, sizeof msg - 1);
  (void)!::write(2, g_current, strlen(g_current));
  (void)!::write(2, "\n", 1);
  _exit(2);
}

struct Args {
  long runs = 100;
  double seconds = 30;
  unsigned seed = 1;
  int frames = 600;
  std::string artifacts = "save_level_fuzz_artifacts";
  std::vector<std::string> seeds;
};

bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--runs" && hasValue) a.runs = std::atol(argv[++i]);
    else if (arg == "--seconds" && hasValue) a.seconds = std::atof(argv[++i]);
    else if (arg == "--seed" && hasValue) a.seed = static_cast<unsigned>(std::atol(argv[++i]));
    else if (arg == "--frames" && hasValue) a.frames = std::atoi(argv[++i]);
    else if (arg == "--artifacts" && hasValue) a.artifacts = argv[++i];
    else if (!arg.empty() && arg[0] != '-') a.seeds.push_back(arg);
    else return false;
  }
  return a.runs > 0 && a.seconds > 0 && a.frames > 0 && !a.seeds.empty();
}

// The record's JSON of a seed (a save file's text or a JSON input), or null when it has none.
json RecordOf(const std::string& input) {
  if (input.empty()) return json();
  std::string body = input.substr(1);
  if (!(input[0] & 1)) body = UnscrambleSaveText(body, DataBetweenScene::Msg()).value_or("");
  json j = json::parse(body, nullptr, false);
  return j.is_object() ? j : json();
}

const std::vector<json>& EdgeValues() {
  static const std::vector<json> values = {
      INT_MIN, INT_MIN + 1, -1000000, -1, 0, 1, 2, 3, 4, 5, 43, 44, 45, 46, 100, 499, 500, 501, 1000000,
      INT_MAX - 1, INT_MAX, 4294967296LL, 1e300, 5.0, -0.5, nullptr, "7", true, json::array(), json::object(),
      "2024-02-03T00:00:00.12345678", "9999-12-31T23:59:59.9999999+14:00"};
  return values;
}

// Every value in the record, by JSON pointer.
void Leaves(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  out.push_back(at);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) Leaves(it.value(), at / it.key(), out);
}

void Mutate(json& record, std::mt19937& rng) {
  std::vector<json::json_pointer> leaves;
  Leaves(record, json::json_pointer(), leaves);
  if (leaves.size() < 2) return;
  const json::json_pointer at = leaves[1 + rng() % (leaves.size() - 1)];
  switch (rng() % 6) {
    case 0: record[at.parent_pointer()].erase(at.back()); break;
    case 1: {  // a renamed member: one changed character
      json value = record[at];
      std::string key = at.back() + "_";
      key[rng() % key.size()] = static_cast<char>('A' + rng() % 26);
      record[at.parent_pointer()].erase(at.back());
      record[at.parent_pointer()][key] = value;
      break;
    }
    case 2: record["UnlockableDepositedAmount"]["ID_" + std::to_string(rng() % 101)] = EdgeValues()[rng() % 21];
      break;
    case 3: record["Upgrades"][rng() % 2 ? "BonusWood" : "OfflineEarnings"] = {
                {"Level", EdgeValues()[rng() % 21]}, {"AleradyDeposited", EdgeValues()[rng() % 21]}};
      break;
    default: record[at] = EdgeValues()[rng() % EdgeValues().size()]; break;
  }
}

std::string Next(const std::vector<std::string>& seeds, std::mt19937& rng) {
  const std::string& seed = seeds[rng() % seeds.size()];
  json record = RecordOf(seed);
  if (record.is_null()) {  // not a record: flip a character of it
    std::string out = seed;
    if (out.size() > 1) out[1 + rng() % (out.size() - 1)] = "0123456789ABCDEF{}\":,"[rng() % 21];
    return out;
  }
  for (unsigned n = 1 + rng() % 4; n > 0; --n) try {
      if (record.is_object() && !record.empty()) Mutate(record, rng);
    } catch (const json::exception&) {
      // A member a mutation expected an object of is no longer one; the next mutation goes on.
    }
  return std::string(1, '\1') + record.dump();
}

std::vector<std::string> LoadSeeds(const std::vector<std::string>& folders) {
  std::vector<std::string> out;
  for (const auto& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file())
        if (auto text = engine::platform::ReadFile(entry.path().string())) out.push_back(*text);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: save_level_fuzz [--runs N] [--seconds S] [--seed N] [--frames F] [--artifacts DIR] "
                 "SEED_FOLDER...\n");
    return 2;
  }
  setenv("TZ", "UTC0", 1);
  tzset();
  engine::Log::SetEcho(false);
  const std::vector<std::string> seeds = LoadSeeds(args.seeds);
  if (seeds.empty()) {
    std::fprintf(stderr, "save_level_fuzz: no seeds in the folders given\n");
    return 2;
  }
  fs::create_directories(args.artifacts);
  char pattern[] = "/tmp/td_level_fuzz_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::snprintf(g_current, sizeof g_current, "%s/current-input", args.artifacts.c_str());
  signal(SIGALRM, OnHang);

  std::mt19937 rng(args.seed);
  const auto start = std::chrono::steady_clock::now();
  long runs = 0;
  int problems = 0;
  double longest = 0.0;
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  for (; runs < args.runs && elapsed() < args.seconds; ++runs) {
    // The seeds as they are first, then mutations of them.
    const std::string input = runs < static_cast<long>(seeds.size()) ? seeds[runs] : Next(seeds, rng);
    engine::platform::WriteFileAtomic(g_current, input);
    alarm(WATCHDOG_SECONDS);
    const auto outcome =
        RunSaveLevelFuzzInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), folder, args.frames);
    alarm(0);
    longest = std::max(longest, outcome.longestFrameMs);
    if (outcome.ok) continue;
    const std::string kept = args.artifacts + "/problem-" + std::to_string(++problems);
    engine::platform::WriteFileAtomic(kept, input);
    std::fprintf(stderr, "save_level_fuzz: %s; the input is kept as %s\n", outcome.problem.c_str(), kept.c_str());
  }
  fs::remove_all(folder);
  std::printf("save_level_fuzz: runs=%ld problems=%d longest_frame_ms=%.1f seconds=%.1f\n", runs, problems, longest,
              elapsed());
  return problems == 0 ? 0 : 1;
}
