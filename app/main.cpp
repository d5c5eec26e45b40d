#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/bot/career.h"
#include "app/options.h"
#include "app/replay/recorder.h"
#include "app/replay/replay_run.h"
#include "app/runtime.h"
#include "app/start_trace.h"
#include "engine/render/render_system.h"
#include "engine/core/str.h"
#include "engine/platform/app_setup.h"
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

// One run of the game: the runtime, the scene, the player (a person or the bot) and what is
// written at the end. In the browser it outlives main(), which returns to the page at once.
class Session {
 public:
  explicit Session(const Options& o) : options_(o), runtime_(o) {
    // Headless nobody sees or counts the frame's draws (a screenshot there is the clear colour).
    if (runtime_.headless()) runtime_.render().settings().draw = false;
    runtime_.BuildWhileWindowOpens([this](engine::Engine& engine) {
      // Made before the scene loads the save: the tape keeps the data folder as the run found it.
      if (!options_.record.empty()) recorder_ = &engine.AddSystem<replay::TapeRecorder>(engine, options_.seed);
      RegisterGameScene(engine);
      engine.LoadScene(GAME_SCENE);
      start_trace::Mark("scene built");
    });
  }

  // Plays; `ended` gets the exit status.
  void Start(std::function<void(int)> ended) {
    ended_ = std::move(ended);
    // Without a window nobody else could play: the bot does.
    if (runtime_.windowed() && !options_.autoplay) {
      runtime_.RunThen(options_.frames, nullptr, [this](std::uint64_t) { End(0); });
      return;
    }
    bot::CareerOptions career;
    career.levels = options_.levels;
    career.maxFrames = options_.frames;
    career.balanceCsv = options_.balance;
    bot::StartCareer(runtime_, career, std::cout, [this](int result) { End(result); });
  }

 private:
  void End(int result) {
    if (!options_.screenshot.empty()) runtime_.SaveScreenshot(options_.screenshot);
    if (recorder_) {
      std::string error;
      if (!recorder_->Finish(options_.record, error)) {
        std::fprintf(stderr, "timber_dash: %s\n", error.c_str());
        result = 1;
      } else {
        std::printf("replay file %s, state hash %s\n", options_.record.c_str(), recorder_->tape().hash.c_str());
      }
    }
    // After the tape's hash, which a replay takes without this save's time stamp.
    result = SaveOnTheWayOut(result);
    if (ended_) ended_(result);
  }

  Options options_;
  Runtime runtime_;
  replay::TapeRecorder* recorder_ = nullptr;
  std::function<void(int)> ended_;
};

int Play(const Options& o) {
  if (!o.replay.empty()) return replay::RunReplay(o, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
  // Kept for the page's whole life; the page's frames run it.
  static Session* session = new Session(o);
  session->Start([](int result) { std::printf("timber_dash: ended with status %d\n", result); });
  return 0;
#else
  Runtime::StopOnSignals();
  int result = 0;
  Session session(o);
  session.Start([&](int r) { result = r; });
  return result;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  engine::platform::KeepSessionBusFromLaunching();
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
