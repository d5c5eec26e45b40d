// Whether frames get slower as a long career goes on, on equal terms: the bot plays a career of
// N attempts headless, then one more attempt from the save it reached; a fresh process plays that
// same attempt from a copy of that save and on the same layout (three times, the median kept). Comparing the same level and
// the same upgrades leaves only what the long run left behind. Prints `name: value unit` lines and
// one `attempt` line per attempt (level, run frame time, live components at its menu).
// Usage: bench_career [ATTEMPTS]   (60 unless told)
//        bench_career --fresh DATA_DIR LAYOUT   (the fresh side, started by the first)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
  std::size_t components = 0;  // live at its menu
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
  f.components = e.componentCount();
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
    const bool running = bench::CurrentStage() == bench::Stage::Running;
    if (running && runStart < 0) runStart = e.time.time;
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

int Fresh(const std::string& savedIn, const std::string& layout) {
  bench::GameSession session({.savedIn = savedIn});
  engine::Engine& e = session.engine();
  if (!ReachMenu(e)) return 1;
  // Drawn again until it is the career's: a few loads, nothing like a career's worth.
  int reloads = 0;
  for (; Layout(e) != layout && reloads < 400; ++reloads) {
    e.ReloadScene();
    e.Step(kFrame);
    if (!ReachMenu(e)) return 1;
  }
  if (Layout(e) != layout) return 1;
  std::printf("fresh layout=%s reloads=%d\n", layout.c_str(), reloads);
  const AttemptFigures f = PlayAttempt(session);
  std::printf("fresh level=%d run_ms=%.6f mean_ms=%.6f components=%zu\n", f.level, f.runMedianMs, f.meanMs,
              f.components);
  return f.outcome == "none" ? 1 : 0;
}

// The fresh side in a process of its own: nothing of this one's heap, caches or statics.
bool RunFresh(const std::string& savedIn, const std::string& layout, int& level, double& runMs, double& meanMs,
              std::size_t& components) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --fresh '" + savedIn + "' '" + layout + "' 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, p))
    if (std::sscanf(line, "fresh level=%d run_ms=%lf mean_ms=%lf components=%zu", &level, &runMs, &meanMs,
                    &components) == 4)
      found = true;
  const int status = pclose(p);
  if (status != 0 || !found) std::printf("career: fresh process status %d, figures %s\n", status, found ? "read" : "missing");
  return status == 0 && found;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  if (argc > 3 && std::strcmp(argv[1], "--fresh") == 0) return Fresh(argv[2], argv[3]);
  const int attempts = argc > 1 ? std::atoi(argv[1]) : 60;

  bench::GameSession session({.level = 1});
  engine::Engine& e = session.engine();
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
  const AttemptFigures last = PlayAttempt(session);
  PrintAttempt(attempts + 1, last);
  if (attempts == 0) first = last;

  std::vector<double> freshRun, freshMean;
  int freshLevel = 0;
  std::size_t freshComponents = 0;
  for (int i = 0; i < kFreshRuns; ++i) {
    double runMs = 0, meanMs = 0;
    if (!RunFresh(saved, layout, freshLevel, runMs, meanMs, freshComponents)) {
      std::printf("career: the fresh process failed\n");
      std::filesystem::remove_all(saved);
      return 1;
    }
    freshRun.push_back(runMs);
    freshMean.push_back(meanMs);
  }
  std::filesystem::remove_all(saved);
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
  return freshLevel == last.level ? 0 : 1;
}
