#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "engine/core/str.h"
#include "game/frame/game_manager.h"
#include "game/save/player_save.h"
#include "game/save/save_cli.h"
#include "game/scenes/content_check.h"
#include "game/scenes/game_scene.h"
#include "game/ui/game_ui_manager.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& window) { return window && window->activeInHierarchy(); }

// Headless: the run starts by itself once the level is up and goes until it ends (or the frames do).
int PlayHeadless(Runtime& runtime, const Options& o) {
  auto& engine = runtime.engine();
  bool started = false;
  const std::uint64_t frames = runtime.Run(o.frames ? o.frames : 60 * 120, [&] {
    GameUIManager* ui = GameUIManager::Instance.get();
    GameManager* game = GameManager::Instance.get();
    if (!ui || !game || Shown(ui->loadingWindow)) return false;
    if (!started && engine.time.time > 0.5) {
      game->PlayButton();
      started = true;
    }
    return started && (Shown(ui->gameOverWindow) || Shown(ui->gameWinWindow));
  });
  const GameUIManager* ui = GameUIManager::Instance.get();
  const char* outcome = !ui                         ? "no scene"
                        : Shown(ui->gameOverWindow) ? "lost"
                        : Shown(ui->gameWinWindow)  ? "won"
                                                    : "running";
  std::printf("level %d: %s after %.1f game seconds (%llu frames); money %d\n", PlayerSave::GetLevel(), outcome,
              engine.time.time, static_cast<unsigned long long>(frames), PlayerSave::GetMoney());
  return 0;
}

int Play(const Options& o) {
  Runtime runtime(o);
  RegisterGameScene(runtime.engine());
  runtime.engine().LoadScene(GAME_SCENE);
  int result = 0;
  if (runtime.windowed())
    runtime.Run(o.frames, nullptr);
  else
    result = PlayHeadless(runtime, o);
  if (!o.screenshot.empty()) runtime.SaveScreenshot(o.screenshot);
  return result;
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
