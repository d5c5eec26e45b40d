// One whole level played headless by the bot at 60 frames a second: game seconds per wall second,
// frame times and heap allocations per frame by stage once the stage is under way; retries (scene
// reloads) against one simulated frame; then the same level from the same save again, whose
// allocations are those of play with the pools filled (the first attempt's are also printed, as
// `first_`). Allocations are operator new's and the C allocator's, libraries' included. Prints
// `name: value unit` lines.
// Usage: bench_run [LEVEL]
// TD_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N counted allocations of the second
// attempt's stage TD_BENCH_TRACE_STAGE names (run or island; run unless told).
#include <time.h>

#include <cstdlib>
#include <functional>

#include "bench/attempt.h"

namespace {

using bench::AttemptFigures;
using bench::kFrame;
using bench::PlayAttempt;
using bench::StageFigures;
constexpr int kRetries = 5;  // TD_BENCH_RETRIES=N for a profile of the reload

// Retries as a player makes them after a defeat: a second into the run the character is beaten, the
// bot presses the game-over window's Retry through the screen, and the scene reloads at the end of
// that frame. Each retry starts from the first attempt's save, so every reload builds the same level.
struct RetryFigures {
  std::vector<double> reloadMs, reloadCpuMs, firstFrameMs, toMenuMs, allocations;
};

// The thread's own processor time: the reload frame also waits on the disk (the save is written and
// synced), which wall time on a shared machine mixes with everyone else's writes.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kRetryFrameLimit = 3600;

int Retries() { return std::getenv("TD_BENCH_RETRIES") ? std::atoi(std::getenv("TD_BENCH_RETRIES")) : kRetries; }

bool StepUntil(engine::Engine& e, const std::function<bool()>& done) {
  for (int i = 0; i < kRetryFrameLimit; ++i) {
    if (done()) return true;
    e.Step(kFrame);
  }
  return done();
}

RetryFigures MeasureRetries(bench::GameSession& session, const PlayerSaveData& start) {
  engine::Engine& e = session.engine();
  RetryFigures out;
  session.bot()->onAttempt = nullptr;
  PlayerSave::saveData = start;
  if (GameManager::Instance) GameManager::Instance->ReloadScene();  // back from wherever the first attempt ended
  for (int i = 0; i < Retries(); ++i) {
    if (!StepUntil(e, [] { return bench::CurrentStage() == bench::Stage::Running; })) break;
    for (int f = 0; f < 60 && bench::CurrentStage() == bench::Stage::Running; ++f) e.Step(kFrame);
    if (!Player::Self || bench::CurrentStage() != bench::Stage::Running) break;
    PlayerSave::saveData = start;
    Player::Self->Die();
    const engine::Ref<Level> beaten = Level::Instance;
    double ms = 0, cpuMs = 0;
    long long allocations = 0;
    for (int f = 0; beaten && f < kRetryFrameLimit; ++f) {
      const long long before = alloc_count::total.load();
      const double cpu0 = CpuMs();
      const auto t0 = bench::Clock::now();
      e.Step(kFrame);
      ms = bench::MsSince(t0);
      cpuMs = CpuMs() - cpu0;
      allocations = alloc_count::total.load() - before;
    }
    if (beaten) break;
    const auto t0 = bench::Clock::now();
    e.Step(kFrame);
    out.firstFrameMs.push_back(bench::MsSince(t0));
    StepUntil(e, [] { return bench::CurrentStage() != bench::Stage::Loading; });
    out.reloadMs.push_back(ms);
    out.reloadCpuMs.push_back(cpuMs);
    out.allocations.push_back(static_cast<double>(allocations));
    out.toMenuMs.push_back(ms + bench::MsSince(t0));
  }
  return out;
}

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

  const RetryFigures retries = MeasureRetries(session, start);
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
  const double reload = bench::Percentile(retries.reloadMs, 0.5);
  bench::Print("retry_reloads", static_cast<double>(retries.reloadMs.size()), "reloads");
  bench::Print("retry_reload_frame_ms", reload, "ms");
  bench::Print("retry_reload_frame_cpu_ms", bench::Percentile(retries.reloadCpuMs, 0.5), "ms");
  bench::Print("retry_first_frame_ms", bench::Percentile(retries.firstFrameMs, 0.5), "ms");
  bench::Print("retry_to_menu_ms", bench::Percentile(retries.toMenuMs, 0.5), "ms");
  bench::Print("retry_reload_allocations", bench::Percentile(retries.allocations, 0.5), "allocs");
  bench::Print("retry_reload_in_run_frames", runMs > 0 ? reload / runMs : 0.0, "frames");
  const bool retried = static_cast<int>(retries.reloadMs.size()) == Retries();
  return first.ended && again.ended && run.frames > 0 && retried ? 0 : 1;
}
