// The game's frame against its physics alone. The bot plays a level headless (level 30 unless told)
// and its run and island frames are timed; the same level from the same save is then played again
// with every Bullet step, sweep, ray and contact read recorded, and that recording is replayed in a
// bare Bullet world with no engine around it, timed per frame over the same stretches. Prints the
// game's medians (without the bot's thinking), the bare world's, their ratios, and how many of the replay's query results and
// contact lists differ from the recorded ones (0 when the replay is faithful).
// The game and the replay take turns, three rounds, and each figure is the median of the rounds.
// Usage: bench_bare_physics [LEVEL]
#include "bench/attempt.h"
#include "bench/bare_physics/recorder.h"
#include "bench/bare_physics/replay.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kRounds = 3;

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

struct Round {
  double run = 0, island = 0, runWithBot = 0, bareRun = 0, bareIsland = 0;
  bool ended = false;
};

// The replay's median frame per stage, and how many of its results differ from the recording's.
std::map<bench::Stage, double> ReplayMedians(const bare::Recording& recording, int& mismatches, int& compared) {
  std::map<bench::Stage, std::vector<double>> ms;
  bare::Replay replay(recording);
  for (;;) {
    const auto t0 = bench::Clock::now();
    if (!replay.PlayFrame()) break;
    ms[static_cast<bench::Stage>(replay.frameStage())].push_back(bench::MsSince(t0));
  }
  mismatches = Mismatches(recording, replay, compared);
  std::map<bench::Stage, double> out;
  for (auto& [stage, v] : ms) out[stage] = bench::Percentile(v, 0.5);
  return out;
}

double Median(const std::vector<Round>& rounds, double Round::*field) {
  std::vector<double> v;
  for (const Round& r : rounds) v.push_back(r.*field);
  return bench::Percentile(v, 0.5);
}

double MedianRatio(const std::vector<Round>& rounds, double Round::*game, double Round::*bare) {
  std::vector<double> v;
  for (const Round& r : rounds)
    if (r.*bare > 0) v.push_back(r.*game / r.*bare);
  return bench::Percentile(v, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 30;
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = level});
  const PlayerSaveData start = PlayerSave::saveData;
  const bench::AttemptFigures warmUp = bench::PlayAttempt(session, true, nullptr);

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

  // The game and its bare physics in turn, a ratio per round: the machine's speed drifts between
  // rounds more than within one. The bot's thinking stands in for a finger on the screen, not the
  // game's work, and is left out.
  std::vector<Round> rounds;
  int mismatches = 0, compared = 0;
  for (int i = 0; i < kRounds; ++i) {
    bench::Retry(session, start);
    bench::AttemptFigures game = bench::PlayAttempt(session, true, nullptr);
    auto bare = ReplayMedians(recorder.recording(), mismatches, compared);
    Round r;
    r.run = bench::Percentile(game.stages[bench::Stage::Running].gameMs, 0.5);
    r.island = bench::Percentile(game.stages[bench::Stage::Island].gameMs, 0.5);
    r.runWithBot = bench::Percentile(game.stages[bench::Stage::Running].ms, 0.5);
    r.bareRun = bare[bench::Stage::Running];
    r.bareIsland = bare[bench::Stage::Island];
    r.ended = game.ended;
    rounds.push_back(r);
  }

  bool ended = warmUp.ended && recorded.ended;
  for (const Round& r : rounds) ended = ended && r.ended;
  std::printf("physics_level: %d (all attempts ended: %s; %zu events, %d objects recorded)\n", level,
              ended ? "yes" : "no", recorder.recording().events.size(), recorder.recording().objects);
  bench::Print("game_run_frame_ms_median_with_bot", Median(rounds, &Round::runWithBot), "ms");
  bench::Print("game_run_frame_ms_median", Median(rounds, &Round::run), "ms");
  bench::Print("game_island_frame_ms_median", Median(rounds, &Round::island), "ms");
  bench::Print("bare_physics_run_frame_ms", Median(rounds, &Round::bareRun), "ms");
  bench::Print("bare_physics_island_frame_ms", Median(rounds, &Round::bareIsland), "ms");
  bench::Print("run_frame_to_physics_ratio", MedianRatio(rounds, &Round::run, &Round::bareRun), "x");
  bench::Print("island_frame_to_physics_ratio", MedianRatio(rounds, &Round::island, &Round::bareIsland), "x");
  bench::Print("bare_physics_replay_mismatches", mismatches, "results");
  bench::Print("bare_physics_replay_compared", compared, "results");
  return ended && Median(rounds, &Round::bareRun) > 0 ? 0 : 1;
}
