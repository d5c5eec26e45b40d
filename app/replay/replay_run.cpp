/*
 * Plays a tape back without a window and compares the end state with the recorded one. RunReplay
 * writes the tape's files into a data folder, sets up a runtime from the tape's values, steps it
 * for the recorded number of frames with their recorded lengths, and hashes the result.
 */
#include "app/replay/replay_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/replay/state_hash.h"
#include "app/replay/tape.h"
#include "app/replay/tape_player.h"
#include "app/runtime.h"
#include "engine/core/app_info.h"
#include "game/scenes/game_scene.h"

namespace replay {

namespace {

// mkdtemp replaces the X's in place, so it needs the string's own writable buffer. An empty result
// means that no folder could be made.
std::string FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "timber_replay_XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool WriteFiles(const std::string& folder, const Tape& tape, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& [name, bytes] : tape.files) {
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, as writing to such a stream fails.
    if (!out) {
      err << "timber_dash: cannot write " << name << " into " << folder << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int RunReplay(const Options& options, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto tape = LoadTape(options.replay, error);
  if (!tape) {
    err << "timber_dash: " << error << "\n";
    return 2;
  }
  // The tape's values override the command line here, since a different seed, size or language
  // could change the outcome.
  Options o = options;
  o.headless = true;
  o.seed = tape->seed;
  o.width = tape->width;
  o.height = tape->height;
  o.lang = tape->lang;
  // A folder named by the user is used as it is, and files there with the same names as the tape's
  // are overwritten.
  if (o.dataDir.empty()) o.dataDir = FreshFolder();
  if (o.dataDir.empty() || !WriteFiles(o.dataDir, *tape, err)) return 2;

  Runtime runtime(o);
  auto& engine = runtime.engine();
  // The clock and reachability are set before the scene loads, so that its start-up code already
  // sees the recorded values.
  engine.PinClock(std::chrono::system_clock::time_point(std::chrono::milliseconds(tape->clockMs)));
  engine.app.internetReachability = static_cast<engine::NetworkReachability>(tape->reachability);
  RegisterGameScene(engine);
  engine.LoadScene(GAME_SCENE);
  engine.AddSystem<TapePlayer>(*tape);
  while (engine.time.frameCount < tape->frames) engine.Step(tape->FrameSeconds(engine.time.frameCount));

  const std::string hash = StateHash(engine);
  const bool same = hash == tape->hash;
  out << "replay " << options.replay << ": " << tape->frames << " frames, " << tape->events.size()
      << " pointer events, state hash " << hash << (same ? " (as recorded)" : " (recorded " + tape->hash + ")") << "\n";
  // 0 means the same state and 1 a different one; 2, returned above, means the replay could not
  // begin.
  return same ? 0 : 1;
}

}  // namespace replay
