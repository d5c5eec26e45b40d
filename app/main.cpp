#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/bot/career.h"
#include "app/options.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_run.h"
#include "app/runtime.h"
#include "engine/core/str.h"
#include "game/save/player_save.h"
#include "game/save/save_cli.h"
#include "game/scenes/content_check.h"
#include "game/scenes/game_scene.h"

namespace {

// The last reward of a run waits in memory for the next scene's save point: quitting writes it.
// A save that could not be written in the run fails the run, so that nobody takes it for complete.
int SaveOnTheWayOut(int result) {
  PlayerSave::SaveOnQuit();
  if (PlayerSave::FailedWrites() == 0) return result;
  const int error = PlayerSave::LastWriteError();
  std::fprintf(stderr, "timber_dash: %d save(s) could not be written (last: %s); progress since the last good save is not on disk\n",
               PlayerSave::FailedWrites(), error ? std::strerror(error) : "unknown error");
  std::printf("save result=failed writes_failed=%d\n", PlayerSave::FailedWrites());
  return result == 0 ? 1 : result;
}

int Play(const Options& o) {
  if (!o.replay.empty()) return replay::RunReplay(o, std::cout, std::cerr);
  Runtime::StopOnSignals();
  Runtime runtime(o);
  // Made before the scene loads the save: the tape keeps the data folder as the run found it.
  replay::TapeRecorder* recorder =
      o.record.empty() ? nullptr : &runtime.engine().AddSystem<replay::TapeRecorder>(runtime.engine(), o.seed);
  RegisterGameScene(runtime.engine());
  runtime.engine().LoadScene(GAME_SCENE);
  int result = 0;
  // Without a window nobody else could play: the bot does.
  if (runtime.windowed() && !o.autoplay) {
    runtime.Run(o.frames, nullptr);
  } else {
    bot::CareerOptions career;
    career.levels = o.levels;
    career.maxFrames = o.frames;
    career.balanceCsv = o.balance;
    result = bot::RunCareer(runtime, career, std::cout);
  }
  if (!o.screenshot.empty()) runtime.SaveScreenshot(o.screenshot);
  // The tape's hash is taken before the save on the way out stamps its time, as a replay takes it.
  if (recorder) {
    std::string error;
    if (!recorder->Finish(o.record, error)) {
      std::fprintf(stderr, "timber_dash: %s\n", error.c_str());
      result = 1;
    } else {
      std::printf("replay file %s, state hash %s\n", o.record.c_str(), recorder->tape().hash.c_str());
    }
  }
  return SaveOnTheWayOut(result);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "timber_dash: %s\n\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options->help) {
    std::printf("%s", UsageText());
    return 0;
  }
  if (!options->command.empty() && options->command[0] == "save")
    return RunSaveCommand(options->command, std::cout, std::cerr);
  if (!options->command.empty() && options->command[0] == "check-content")
    return RunCheckContentCommand(options->command, std::cout, std::cerr);
  if (!options->command.empty()) {
    std::fprintf(stderr, "timber_dash: unknown command '%s'\n\n%s", options->command[0].c_str(), UsageText());
    return 2;
  }
  return Play(*options);
}
