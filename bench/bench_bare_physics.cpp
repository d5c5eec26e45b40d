// The game's frame against its physics alone. The bot plays a level headless (level 30 unless told)
// and its run and island frames are timed; the same level from the same save is then played again
// with every Bullet step, sweep, ray and contact read recorded, and that recording is replayed in a
// bare Bullet world with no engine around it, timed per frame over the same stretches. Prints the
// game's medians (without the bot's thinking), the bare world's, their ratios, and how many of the replay's query results and
// contact lists differ from the recorded ones (0 when the replay is faithful).
// Usage: bench_bare_physics [LEVEL]
#include "bench/attempt.h"
#include "bench/bare_physics/recorder.h"
#include "bench/bare_physics/replay.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kReplays = 3;

// Query results and per-step contact lists of the replay that differ from the recording, in the
// timed frames; `compared` is how many there were.
int Mismatches(const bare::Recording& r, const bare::Replay& replay, int& compared) {
  int out = 0;
  compared = 0;
  int stage = 0;
  for (std::size_t k = r.events.size(); k-- > 0;) {
    const bare::Event& want = r.events[k];
    if (want.op == bare::Op::FrameEnd) stage = want.stage;
    const bool timed = stage == static_cast<int>(bench::Stage::Running) || stage == static_cast<int>(bench::Stage::Island);
    if (want.op == bare::Op::FrameEnd || !timed) continue;
    ++compared;
    out += !replay.Agrees(k);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 30;
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = level});
  const PlayerSaveData start = PlayerSave::saveData;
  bench::AttemptFigures game = bench::PlayAttempt(session, true, nullptr);

  auto* world = engine::physics::PhysicsWorld::Find(session.engine());
  if (!world) {
    std::fprintf(stderr, "bench_bare_physics: the game has no physics world\n");
    return 1;
  }
  // From before the reload: bodies that come to rest while the level loads keep their contacts
  // asleep, and only a replay that saw them land has those too.
  bare::Recorder recorder(*world);
  bench::Retry(session, start);
  if (engine::physics::PhysicsWorld::Find(session.engine()) != world) {
    std::fprintf(stderr, "bench_bare_physics: the reload made a new physics world\n");
    return 1;
  }
  const bench::AttemptFigures recorded = bench::PlayAttempt(
      session, true, nullptr, [&](bench::Stage s) { recorder.EndFrame(static_cast<int>(s)); });
  world->SetProbe(nullptr);

  std::map<bench::Stage, std::vector<double>> bare;
  int mismatches = 0, compared = 0;
  for (int pass = 0; pass < kReplays; ++pass) {
    bare::Replay replay(recorder.recording());
    for (;;) {
      const auto t0 = bench::Clock::now();
      if (!replay.PlayFrame()) break;
      const double ms = bench::MsSince(t0);
      bare[static_cast<bench::Stage>(replay.frameStage())].push_back(ms);
    }
    mismatches = Mismatches(recorder.recording(), replay, compared);
  }

  // The bot's thinking stands in for a finger on the screen: not the game's work.
  const double run = bench::Percentile(game.stages[bench::Stage::Running].gameMs, 0.5);
  const double island = bench::Percentile(game.stages[bench::Stage::Island].gameMs, 0.5);
  const double bareRun = bench::Percentile(bare[bench::Stage::Running], 0.5);
  const double bareIsland = bench::Percentile(bare[bench::Stage::Island], 0.5);
  std::printf("physics_level: %d (outcome %s, recorded again: outcome %s; %zu events, %d objects)\n", level,
              game.ended ? game.attempt.outcome.c_str() : "none",
              recorded.ended ? recorded.attempt.outcome.c_str() : "none", recorder.recording().events.size(),
              recorder.recording().objects);
  bench::Print("game_run_frame_ms_median_with_bot", bench::Percentile(game.stages[bench::Stage::Running].ms, 0.5), "ms");
  bench::Print("game_run_frame_ms_median", run, "ms");
  bench::Print("game_island_frame_ms_median", island, "ms");
  bench::Print("bare_physics_run_frame_ms", bareRun, "ms");
  bench::Print("bare_physics_island_frame_ms", bareIsland, "ms");
  bench::Print("run_frame_to_physics_ratio", bareRun > 0 ? run / bareRun : 0.0, "x");
  bench::Print("island_frame_to_physics_ratio", bareIsland > 0 ? island / bareIsland : 0.0, "x");
  bench::Print("bare_physics_replay_mismatches", mismatches, "results");
  bench::Print("bare_physics_replay_compared", compared, "results");
  return game.ended && recorded.ended && bareRun > 0 ? 0 : 1;
}
