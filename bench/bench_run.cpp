// One whole level played headless by the bot at 60 frames a second: game seconds per wall second,
// frame times and heap allocations per frame by stage once the stage is under way; retries (scene
// reloads) against one simulated frame; then the same level from the same save again, whose
// allocations are those of play with the pools filled (the first attempt's are also printed, as
// `first_`). Allocations are operator new's and the C allocator's, libraries' included. Prints
// `name: value unit` lines.
// Usage: bench_run [LEVEL]
// TD_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N counted allocations of the second
// attempt's stage TD_BENCH_TRACE_STAGE names (run or island; run unless told).
#include <cstdlib>

#include "bench/attempt.h"

namespace {

using bench::AttemptFigures;
using bench::PlayAttempt;
using bench::StageFigures;
constexpr int kRetries = 5;

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 5;
  alloc_count::traces = std::getenv("TD_BENCH_TRACE_ALLOCS") ? std::atoi(std::getenv("TD_BENCH_TRACE_ALLOCS")) : 0;
  const char* traceStage = std::getenv("TD_BENCH_TRACE_STAGE") ? std::getenv("TD_BENCH_TRACE_STAGE") : "run";
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder before any frame is counted
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = level});
  const PlayerSaveData start = PlayerSave::saveData;
  AttemptFigures first = PlayAttempt(session, true, nullptr);

  // Retries: each press reloads the scene; the menu is back once the loading window is gone.
  std::vector<double> reloadFrameMs, retryToMenuMs;
  for (int i = 0; i < kRetries && GameManager::Instance; ++i) {
    const auto [reload, toMenu] = bench::Retry(session, start);  // the same level and upgrades each time
    reloadFrameMs.push_back(reload);
    retryToMenuMs.push_back(toMenu);
  }
  AttemptFigures again = PlayAttempt(session, false, traceStage);

  StageFigures& run = first.stages[bench::Stage::Running];
  const double runMs = bench::Percentile(run.ms, 0.5);
  std::printf("level: %d (%s, outcome %s, %.1f game s; again: outcome %s)\n", level, first.attempt.biome.c_str(),
              first.ended ? first.attempt.outcome.c_str() : "none", first.gameSeconds,
              again.ended ? again.attempt.outcome.c_str() : "none");
  bench::Print("level_game_seconds_per_wall_second", first.gameSeconds / first.wallSeconds, "x");
  bench::Print("run_frame_ms_median", runMs, "ms");
  bench::Print("run_frame_ms_p99", bench::Percentile(run.ms, 0.99), "ms");
  bench::Print("island_frame_ms_median", bench::Percentile(first.stages[bench::Stage::Island].ms, 0.5), "ms");
  bench::Print("run_allocations_per_frame", again.AllocationsPerFrame(bench::Stage::Running), "allocs");
  bench::Print("island_allocations_per_frame", again.AllocationsPerFrame(bench::Stage::Island), "allocs");
  bench::Print("first_run_allocations_per_frame", first.AllocationsPerFrame(bench::Stage::Running), "allocs");
  bench::Print("first_island_allocations_per_frame", first.AllocationsPerFrame(bench::Stage::Island), "allocs");
  const double reload = bench::Percentile(reloadFrameMs, 0.5);
  bench::Print("retry_reload_frame_ms", reload, "ms");
  bench::Print("retry_to_menu_ms", bench::Percentile(retryToMenuMs, 0.5), "ms");
  bench::Print("retry_reload_in_run_frames", runMs > 0 ? reload / runMs : 0.0, "frames");
  return first.ended && again.ended && run.frames > 0 ? 0 : 1;
}
