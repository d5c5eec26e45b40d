#pragma once
// One attempt of the level the session is at, played by the bot to its end, timed per frame and stage.
#include <functional>
#include <map>

#include "bench/game_session.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunWarmSeconds = 3.0;     // the first volleys fill the pools
constexpr double kIslandWarmSeconds = 1.0;  // the island's arrival effects start

struct StageFigures {
  std::vector<double> ms;
  std::vector<double> gameMs;  // the same frames without the bot's thinking
  long long allocations = 0;
  int frames = 0;
};

struct AttemptFigures {
  std::map<Stage, StageFigures> stages;
  bot::Attempt attempt;
  bool ended = false;
  double wallSeconds = 0, gameSeconds = 0;
  double AllocationsPerFrame(Stage s) {
    const StageFigures& f = stages[s];
    return f.frames ? double(f.allocations) / f.frames : 0.0;
  }
};

// Steps until the bot reports the attempt. A frame counts for a stage when it begins and ends in it
// (the frame that ends a run builds the island's arrival) and, if `warm`, the stage has run a while.
// `afterFrame` hears of every frame, with the stage it counted for (Loading when it did not count).
inline AttemptFigures PlayAttempt(GameSession& session, bool warm, const char* traceStage,
                                  const std::function<void(Stage)>& afterFrame = {}) {
  engine::Engine& e = session.engine();
  AttemptFigures out;
  session.bot()->onAttempt = [&](const bot::Attempt& a) {
    out.attempt = a;
    out.ended = true;
  };
  Stage last = Stage::Loading;
  double stageStart = 0;
  const auto start = Clock::now();
  const double gameStart = e.time.time;
  while (!out.ended && e.time.time - gameStart < bot::Autoplayer::ATTEMPT_LIMIT) {
    const Stage stage = CurrentStage();
    if (stage != last) stageStart = e.time.time;
    last = stage;
    const double warmFor = !warm                    ? 0.0
                           : stage == Stage::Running ? kRunWarmSeconds
                           : stage == Stage::Island  ? kIslandWarmSeconds
                                                     : 0.0;
    const bool measured = e.time.time - stageStart >= warmFor;
    alloc_count::tracing = traceStage && measured && std::string(StageName(stage)) == traceStage;
    const long long before = alloc_count::total.load();
    const double botBefore = session.botMs();
    const auto t0 = Clock::now();
    e.Step(kFrame);
    const double ms = MsSince(t0);
    // Read before this loop's own lists grow, which is no allocation of the game's.
    const long long allocated = alloc_count::total.load() - before;
    const double botMs = session.botMs() - botBefore;
    alloc_count::tracing = false;
    const bool counts = measured && CurrentStage() == stage;
    if (afterFrame) afterFrame(counts ? stage : Stage::Loading);
    if (!counts) continue;
    StageFigures& f = out.stages[stage];
    f.ms.push_back(ms);
    f.gameMs.push_back(ms - botMs);
    f.allocations += allocated;
    ++f.frames;
  }
  out.wallSeconds = MsSince(start) / 1000.0;
  out.gameSeconds = e.time.time - gameStart;
  return out;
}

// Presses retry (the same level from the same save) and steps until the menu is back; the reload
// frame's and the whole way's milliseconds.
inline std::pair<double, double> Retry(GameSession& session, const PlayerSaveData& save) {
  engine::Engine& e = session.engine();
  PlayerSave::saveData = save;
  GameManager::Instance->RetryButton();
  const auto t0 = Clock::now();
  e.Step(kFrame);
  const double reload = MsSince(t0);
  int frames = 1;
  while (CurrentStage() == Stage::Loading && frames < 600) {
    e.Step(kFrame);
    ++frames;
  }
  return {reload, MsSince(t0)};
}

}  // namespace bench
