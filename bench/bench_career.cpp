// Whether frames get slower as a long career goes on, on equal terms: the bot plays a career of
// N attempts headless, then one more attempt from the save it reached; a fresh process plays that
// same attempt from a copy of that save and from the random state the career's load of it began with
// (three times, the median kept). Comparing the same level, the same draws and the same upgrades
// leaves only what the long run left behind. Prints `name: value unit` lines and
// one `attempt` line per attempt (level, run frame time, live components at its menu).
// Usage: bench_career [ATTEMPTS]   (60 unless told)
//        bench_career --fresh DATA_DIR LAYOUT RANDOM_STATE_FILE   (the fresh side, started by the first)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/census.h"
#include "bench/game_session.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunWarmSeconds = 3.0;  // as the run benchmark: the first volleys fill the pools
constexpr int kFreshRuns = 3;

struct AttemptFigures {
  int level = 0;
  std::string outcome = "none";
  double runMedianMs = 0;  // frames of the run once under way
  double meanMs = 0;       // every frame of the attempt
  std::size_t components = 0;  // live at its menu, the last frame before the run
  bench::Census census;        // the same, by type
};

// Steps until the new scene shows its menu (after a reload, say).
bool ReachMenu(engine::Engine& e) {
  for (int i = 0; i < 3600; ++i) {
    if (bench::CurrentStage() == bench::Stage::Menu) return true;
    e.Step(kFrame);
  }
  return false;
}

// One attempt from the menu to its end, as the bot plays it.
AttemptFigures PlayAttempt(bench::GameSession& session) {
  engine::Engine& e = session.engine();
  AttemptFigures f;
  f.level = PlayerSave::GetLevel();
  bool ended = false;
  session.bot()->onAttempt = [&](const bot::Attempt& a) {
    f.outcome = a.outcome;
    ended = true;
  };
  std::vector<double> run;
  double total = 0, runStart = -1;
  int frames = 0;
  const double start = e.time.time;
  while (!ended && !session.bot()->stuck() && e.time.time - start < bot::Autoplayer::ATTEMPT_LIMIT) {
    const bench::Stage stage = bench::CurrentStage();
    const bool running = stage == bench::Stage::Running;
    if (running && runStart < 0) runStart = e.time.time;
    // Taken when the menu has settled, as the player leaves it: the loading chain's objects go in
    // the frames after a load, and a load asked for within a frame lands a frame later than one
    // asked for between frames.
    if (stage == bench::Stage::Menu && runStart < 0) {
      f.components = e.componentCount();
      f.census = bench::TakeCensus(e);
    }
    const auto t0 = bench::Clock::now();
    e.Step(kFrame);
    const double ms = bench::MsSince(t0);
    total += ms;
    ++frames;
    if (running && e.time.time - runStart >= kRunWarmSeconds) run.push_back(ms);
  }
  session.bot()->onAttempt = nullptr;
  f.runMedianMs = bench::Percentile(run, 0.5);
  f.meanMs = frames ? total / frames : 0.0;
  return f;
}

void PrintAttempt(int n, const AttemptFigures& f) {
  std::printf("attempt %d: level=%d outcome=%s run_frame_ms=%.3f frame_ms=%.3f components=%zu\n", n, f.level,
              f.outcome.c_str(), f.runMedianMs, f.meanMs, f.components);
}

// The level's layout: past the last template a level plays one drawn at random, so equal saves
// alone do not give equal levels.
std::string Layout(engine::Engine& e) {
  for (const auto& root : e.activeScene().rootObjects())
    if (root->name().rfind("Level_", 0) == 0) return root->name();
  return "";
}

// The random state as each scene load found it, before the load drew from it.
class RandomAtLoad : public engine::EngineSystem {
 public:
  void OnSceneUnload(engine::Engine& e) override { state = e.random.State(); }
  std::string state;
};

// The fresh side loads the level again from the career's random state at that level's load: the
// same layout and the same draws within it, not only the same save.
int Fresh(const std::string& savedIn, const std::string& layout, const std::string& randomIn) {
  bench::GameSession session({.savedIn = savedIn});
  engine::Engine& e = session.engine();
  if (!ReachMenu(e)) return 1;
  std::ifstream in(randomIn);
  const std::string state((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!e.random.SetState(state)) {
    std::printf("fresh: %s holds no random state\n", randomIn.c_str());
    return 1;
  }
  e.ReloadScene();
  e.Step(kFrame);
  if (!ReachMenu(e)) return 1;
  if (Layout(e) != layout) {
    std::printf("fresh: layout %s, the career's was %s\n", Layout(e).c_str(), layout.c_str());
    return 1;
  }
  const AttemptFigures f = PlayAttempt(session);
  std::printf("census objects %zu\n", f.census.objects);
  for (auto& entry : f.census.components) std::printf("census %s %d\n", entry.first.c_str(), entry.second);
  std::printf("fresh level=%d run_ms=%.6f mean_ms=%.6f components=%zu\n", f.level, f.runMedianMs, f.meanMs,
              f.components);
  return f.outcome == "none" ? 1 : 0;
}

// The fresh side in a process of its own: nothing of this one's heap, caches or statics.
bool RunFresh(const std::string& savedIn, const std::string& layout, const std::string& randomIn, int& level,
              double& runMs, double& meanMs, std::size_t& components, bench::Census& census) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --fresh '" + savedIn + "' '" + layout + "' '" + randomIn +
                              "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char line[512], type[400];
  bool found = false;
  census = {};
  int n = 0;
  while (std::fgets(line, sizeof line, p)) {
    if (std::sscanf(line, "census objects %zu", &census.objects) == 1) continue;
    if (std::sscanf(line, "census %399s %d", type, &n) == 2) {
      census.components[type] = n;
      continue;
    }
    if (std::sscanf(line, "fresh level=%d run_ms=%lf mean_ms=%lf components=%zu", &level, &runMs, &meanMs,
                    &components) == 4)
      found = true;
  }
  const int status = pclose(p);
  if (status != 0 || !found) std::printf("career: fresh process status %d, figures %s\n", status, found ? "read" : "missing");
  return status == 0 && found;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  if (argc > 4 && std::strcmp(argv[1], "--fresh") == 0) return Fresh(argv[2], argv[3], argv[4]);
  const int attempts = argc > 1 ? std::atoi(argv[1]) : 60;

  bench::GameSession session({.level = 1});
  engine::Engine& e = session.engine();
  auto& atLoad = e.AddSystem<RandomAtLoad>();
  AttemptFigures first;
  for (int n = 1; n <= attempts; ++n) {
    if (!ReachMenu(e)) {
      std::printf("career: no menu before attempt %d\n", n);
      return 1;
    }
    const AttemptFigures f = PlayAttempt(session);
    PrintAttempt(n, f);
    if (n == 1) first = f;
    if (f.outcome == "none" || session.bot()->stuck()) {
      std::printf("career: attempt %d did not end\n", n);
      return 1;
    }
  }
  if (!ReachMenu(e)) return 1;
  const std::string saved = "/tmp/td_bench_career_save_" + std::to_string(getpid());
  std::filesystem::remove_all(saved);
  std::filesystem::copy(session.dataDir(), saved, std::filesystem::copy_options::recursive);
  const std::string layout = Layout(e);
  const std::string randomIn = saved + ".random";
  std::ofstream(randomIn) << atLoad.state;
  const AttemptFigures last = PlayAttempt(session);
  PrintAttempt(attempts + 1, last);
  if (attempts == 0) first = last;

  std::vector<double> freshRun, freshMean;
  int freshLevel = 0;
  std::size_t freshComponents = 0;
  bench::Census freshCensus;
  for (int i = 0; i < kFreshRuns; ++i) {
    double runMs = 0, meanMs = 0;
    if (!RunFresh(saved, layout, randomIn, freshLevel, runMs, meanMs, freshComponents, freshCensus)) {
      std::printf("career: the fresh process failed\n");
      std::filesystem::remove_all(saved);
      std::filesystem::remove(randomIn);
      return 1;
    }
    freshRun.push_back(runMs);
    freshMean.push_back(meanMs);
  }
  std::filesystem::remove_all(saved);
  std::filesystem::remove(randomIn);
  const double freshRunMs = bench::Percentile(freshRun, 0.5), freshMeanMs = bench::Percentile(freshMean, 0.5);
  std::printf("career_same_level: %d (after %d attempts; fresh process on level %d, layout %s)\n", last.level,
              attempts, freshLevel, layout.c_str());
  bench::Print("career_end_run_frame_ms", last.runMedianMs, "ms");
  bench::Print("fresh_run_frame_ms", freshRunMs, "ms");
  bench::Print("career_end_to_fresh_run_frame_ratio", freshRunMs > 0 ? last.runMedianMs / freshRunMs : 0.0, "x");
  bench::Print("career_end_to_fresh_attempt_frame_ratio", freshMeanMs > 0 ? last.meanMs / freshMeanMs : 0.0, "x");
  bench::Print("career_components_first_menu", static_cast<double>(first.components), "components");
  bench::Print("career_components_last_menu", static_cast<double>(last.components), "components");
  bench::Print("career_components_fresh_menu", static_cast<double>(freshComponents), "components");
  const std::string differs = bench::CensusDifference(last.census, freshCensus, "after the career", "fresh");
  if (!differs.empty()) std::printf("career: the menus differ by type:\n%s", differs.c_str());
  return freshLevel == last.level ? 0 : 1;
}
