/*
 * Turns one byte string into a save file, starts a headless runtime on the folder that holds it
 * and steps the game scene while a bot supplies the input. SaveText builds the file's text;
 * RunSaveLevelFuzzInput writes it, times the frames and judges the state left at the end. The save
 * record and the level live in statics, so they are reset before the runtime starts.
 */
#include "fuzz/save_level_fuzz_input.h"

#include <chrono>
#include <filesystem>

#include "app/bot/autoplayer.h"
#include "app/runtime.h"
#include "engine/core/runner.h"
#include "engine/core/system.h"
#include "engine/platform/files.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/data_between_scene.h"
#include "game/save/player_save.h"
#include "game/save/save_codec.h"
#include "game/save/save_ranges.h"
#include "game/scenes/game_scene.h"

namespace {

class BotSystem : public engine::EngineSystem {
 public:
  explicit BotSystem(engine::Engine& engine) : player(engine) {}
  void OnInput(engine::Engine&) override { player.Step(); }
  bot::Autoplayer player;
};

std::string SaveText(const std::uint8_t* data, std::size_t size) {
  // Needs size of at least 1, or size - 1 would wrap; the caller returns early on empty input.
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  return (data[0] & 1) ? ScrambleSaveText(body, DataBetweenScene::Msg()) : body;
}

}  // namespace

SaveLevelOutcome RunSaveLevelFuzzInput(const std::uint8_t* data, std::size_t size, const std::string& folder,
                                       int frames) {
  SaveLevelOutcome out;
  if (size == 0) {
    out.ok = true;
    return out;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  engine::platform::WriteFileAtomic(folder + "/_1.xifer", SaveText(data, size));
  PlayerSave::ResetForTests();
  Level::ResetForTests();
  Options o;
  o.headless = true;
  o.dataDir = folder;
  o.frameSeconds = 1.0f / 30.0f;
  {
    Runtime runtime(o);
    auto& engine = runtime.engine();
    engine.AddSystem<BotSystem>(engine);
    RegisterGameScene(engine);
    engine.LoadScene(GAME_SCENE);
    engine::HeadlessRunner runner(engine, o.frameSeconds);
    for (; out.frames < frames; ++out.frames) {
      const auto start = std::chrono::steady_clock::now();
      runner.Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > out.longestFrameMs) out.longestFrameMs = ms;
    }
    std::vector<std::string> outOfRange;
    // RepairRanges works on a copy, so the check leaves the live record as the frames left it.
    PlayerSaveData now = PlayerSave::saveData;
    RepairRanges(now, outOfRange);
    // Read inside this block, while the runtime and its scene still exist; a missing level is
    // reported ahead of a range problem.
    if (!Level::Instance || !Player::Self)
      out.problem = "no level was built";
    else if (!outOfRange.empty())
      out.problem = "the record left its ranges: " + outOfRange.front();
  }
  PlayerSave::ResetForTests();
  out.ok = out.problem.empty();
  return out;
}
