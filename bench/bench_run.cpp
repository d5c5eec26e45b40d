// One whole level played headless by the bot at 60 frames a second: game seconds per wall second,
// frame times and heap allocations per frame by stage once the stage is under way, then retries
// (scene reloads) against one simulated frame. Prints `name: value unit` lines.
// Usage: bench_run [LEVEL]
// TD_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N counted allocations of the stage
// TD_BENCH_TRACE_STAGE names (run or island; run unless told).
#include <cstdlib>
#include <map>

#include "bench/game_session.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunWarmSeconds = 3.0;     // the first volleys fill the pools
constexpr double kIslandWarmSeconds = 1.0;  // the island's arrival effects start
constexpr int kRetries = 5;

struct StageFigures {
  std::vector<double> ms;
  long long allocations = 0;
  int frames = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 5;
  g_allocationTraces = std::getenv("TD_BENCH_TRACE_ALLOCS") ? std::atoi(std::getenv("TD_BENCH_TRACE_ALLOCS")) : 0;
  const char* traceStage = std::getenv("TD_BENCH_TRACE_STAGE") ? std::getenv("TD_BENCH_TRACE_STAGE") : "run";
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder before any frame is counted
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = level});
  engine::Engine& e = session.engine();
  bool ended = false;
  bot::Attempt attempt;
  session.bot()->onAttempt = [&](const bot::Attempt& a) {
    attempt = a;
    ended = true;
  };

  std::map<bench::Stage, StageFigures> stages;
  bench::Stage last = bench::Stage::Loading;
  double stageStart = 0;
  const auto start = bench::Clock::now();
  const double gameStart = e.time.time;
  while (!ended && e.time.time - gameStart < bot::Autoplayer::ATTEMPT_LIMIT) {
    const bench::Stage stage = bench::CurrentStage();
    if (stage != last) stageStart = e.time.time;
    last = stage;
    const double warmFor = stage == bench::Stage::Running ? kRunWarmSeconds
                           : stage == bench::Stage::Island ? kIslandWarmSeconds
                                                           : 0.0;
    const bool measured = e.time.time - stageStart >= warmFor;
    g_tracingAllocations = measured && std::string(bench::StageName(stage)) == traceStage;
    const long long before = g_allocations.load();
    const auto t0 = bench::Clock::now();
    e.Step(kFrame);
    const double ms = bench::MsSince(t0);
    g_tracingAllocations = false;
    if (!measured) continue;
    StageFigures& f = stages[stage];
    f.ms.push_back(ms);
    f.allocations += g_allocations.load() - before;
    ++f.frames;
  }
  const double wall = bench::MsSince(start) / 1000.0;
  const double game = e.time.time - gameStart;

  // Retries: each press reloads the scene; the menu is back once the loading window is gone.
  std::vector<double> reloadFrameMs, retryToMenuMs;
  for (int i = 0; i < kRetries && GameManager::Instance; ++i) {
    GameManager::Instance->RetryButtom();
    const auto t0 = bench::Clock::now();
    e.Step(kFrame);
    reloadFrameMs.push_back(bench::MsSince(t0));
    int frames = 1;
    while (bench::CurrentStage() == bench::Stage::Loading && frames < 600) {
      e.Step(kFrame);
      ++frames;
    }
    retryToMenuMs.push_back(bench::MsSince(t0));
  }

  const StageFigures& run = stages[bench::Stage::Running];
  const StageFigures& island = stages[bench::Stage::Island];
  const double runMs = bench::Percentile(run.ms, 0.5);
  std::printf("level: %d (%s, outcome %s, %.1f game s)\n", level, attempt.biome.c_str(),
              ended ? attempt.outcome.c_str() : "none", game);
  bench::Print("level_game_seconds_per_wall_second", game / wall, "x");
  bench::Print("run_frame_ms_median", runMs, "ms");
  bench::Print("run_frame_ms_p99", bench::Percentile(run.ms, 0.99), "ms");
  bench::Print("island_frame_ms_median", bench::Percentile(island.ms, 0.5), "ms");
  bench::Print("run_allocations_per_frame", run.frames ? double(run.allocations) / run.frames : 0.0, "allocs");
  bench::Print("island_allocations_per_frame", island.frames ? double(island.allocations) / island.frames : 0.0,
               "allocs");
  const double reload = bench::Percentile(reloadFrameMs, 0.5);
  bench::Print("retry_reload_frame_ms", reload, "ms");
  bench::Print("retry_to_menu_ms", bench::Percentile(retryToMenuMs, 0.5), "ms");
  bench::Print("retry_reload_in_run_frames", runMs > 0 ? reload / runMs : 0.0, "frames");
  return ended && run.frames > 0 ? 0 : 1;
}
