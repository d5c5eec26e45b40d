#pragma once
#include <cstdlib>
// The real game for a benchmark: the executable's runtime (headless or in a window), a fresh save at
// a chosen level, and the bot playing through the screen. The bot's own thinking is left out of the
// allocation count; what its presses set off in the frame is counted. Include in one source only.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/autoplayer.h"
#include "app/runtime.h"
#include "engine/render/render_system.h"
#define TD_COUNT_MALLOC
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "game/flow/game_manager.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"
#include "tests/support/allocation_counter.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The value below which `share` of the samples lie (0.5: the median).
inline double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

enum class Stage { Loading, Menu, Running, Island, Ended };

inline const char* StageName(Stage s) {
  switch (s) {
    case Stage::Loading: return "loading";
    case Stage::Menu: return "menu";
    case Stage::Running: return "run";
    case Stage::Island: return "island";
    case Stage::Ended: return "ended";
  }
  return "?";
}

inline bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// Where the attempt stands, read from the game's own state.
inline Stage CurrentStage() {
  GameUIManager* ui = GameUIManager::Instance.get();
  Level* level = Level::Instance.get();
  if (!ui || !level || Shown(ui->loadingWindow)) return Stage::Loading;
  if (Shown(ui->gameOverWindow) || Shown(ui->gameWinWindow)) return Stage::Ended;
  if (level->isFinish) return Stage::Island;
  Player* player = Player::Self.get();
  if (player && player->movement && player->movement->started) return Stage::Running;
  return Stage::Menu;
}

class BotSystem : public engine::EngineSystem {
 public:
  // The bot's thinking is not counted; what its finger sets off in the game is.
  explicit BotSystem(engine::Engine& engine) : player(engine) {
    player.hands().onSend = [](bool before) { alloc_count::paused = !before; };
  }
  void OnInput(engine::Engine&) override {
    alloc_count::Pause pause;
    const auto t0 = Clock::now();
    player.Step();
    thinkingMs += MsSince(t0);
  }
  bot::Autoplayer player;
  double thinkingMs = 0;  // the bot's own, summed: a player's finger costs the game nothing
};

struct SessionOptions {
  int level = 1;
  bool headless = true;
  bool bot = true;
  std::string savedIn{};  // a data folder to start from (its save decides the level) instead of a fresh save
  bool countDraws = false;  // headless: build the scene's draws although nobody sees them, to count them
};

// One game from a fresh data folder with the save at `level`.
class GameSession {
 public:
  explicit GameSession(const SessionOptions& s) : data_("/tmp/td_bench_" + std::to_string(getpid())) {
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    if (!s.savedIn.empty())
      std::filesystem::copy(s.savedIn, data_, std::filesystem::copy_options::recursive);
    PlayerSave::ResetForTests();
    Options o;
    o.headless = s.headless;
    o.dataDir = data_;
    // Headless sound keeps no history here: the recorder's 4096-voice log is a test aid that keeps
    // filling for a whole career, and a device backend keeps none either.
    if (s.headless && !std::getenv("TIMBER_AUDIO")) setenv("TIMBER_AUDIO", "off", 0);
    runtime_ = std::make_unique<Runtime>(o);
    if (!runtime_->windowed() && !s.countDraws) runtime_->render().settings().draw = false;
    PlayerSave::StarterLoad([] {});
    if (s.savedIn.empty()) {
      for (int i = 1; i < s.level; ++i) PlayerSave::NextLevel();
      PlayerSave::SaveGame(true);
    }
    RegisterGameScene(engine());
    engine().LoadScene(GAME_SCENE);
    if (s.bot) {
      botSystem_ = &engine().AddSystem<BotSystem>(engine());
      bot_ = &botSystem_->player;
    }
  }
  ~GameSession() {
    runtime_.reset();
    PlayerSave::ResetForTests();
    std::filesystem::remove_all(data_);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Runtime& runtime() { return *runtime_; }
  const std::string& dataDir() const { return data_; }
  engine::Engine& engine() { return runtime_->engine(); }
  bot::Autoplayer* bot() { return bot_; }
  // Milliseconds the bot has spent thinking so far.
  double botMs() const { return botSystem_ ? botSystem_->thinkingMs : 0.0; }

 private:
  std::string data_;
  std::unique_ptr<Runtime> runtime_;
  bot::Autoplayer* bot_ = nullptr;
  BotSystem* botSystem_ = nullptr;
};

inline void Print(const char* name, double value, const char* unit) { std::printf("%s: %.3f %s\n", name, value, unit); }

}  // namespace bench
