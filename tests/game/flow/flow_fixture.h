/*
 * Builds a small game scene in code, without loading a scene file, and leaves it ready for a test
 * to drive through the manager and the headless runner. Construction goes from the engine and its
 * systems, through clearing state that outlives a test, to creating and wiring the objects, waking
 * them by hand and loading the save. Tests then call the manager, step frames, and look at window
 * visibility, the save or the analytics text. The temporary folder is shared by the engine's data
 * path and the publisher's kit.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui.h"
#include "game/ads/ads_manager.h"
#include "game/core/update_managers.h"
#include "game/economy/island.h"
#include "game/flow/game_manager.h"
#include "game/input/free_player_movement.h"
#include "game/input/floating_joystick.h"
#include "game/run/run_progress_bar.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "tests/support/temp_dir.h"

namespace flowtest {

// The game flow's own scene: dispatchers, the game manager, the screen manager with its windows as
// plain objects, the advertising facade, memory-only settings, the publisher's kit writing into a
// temporary data folder, and a loaded save.
class FlowScene : public testing::Test {
 protected:
  FlowScene() : runner(engine) {
    engine.app.dataPath = dataDir;
    engine.PinClock(std::chrono::system_clock::now());
    engine.AddSystem<engine::platform::Settings>();
    kit = &engine.AddSystem<engine::platform::PublisherKit>(dataDir + "/analytics.jsonl", &engine.clock);
    // The save, the win counter and the advertisement flag are static, so values from an earlier
    // test in the same process would leak into this one without these resets.
    PlayerSave::ResetForTests();
    GameManager::levelPlayed = 0;
    AdsManager::IsShowingAd = false;
    engine.Instantiate([&] {
      updates = &engine.CreateObject("UpdateManager").AddComponent<UpdateManager>();
      manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
      ui = &engine.CreateObject("GameUIManager").AddComponent<GameUIManager>();
      // The starting visibility matters: pressing play must hide the menu and the audio box and
      // show the retry box, so each begins in the opposite state.
      ui->loadingWindow = &Window("Loading", true);
      ui->mainMenuWindow = &Window("MainMenu", true);
      ui->gameWinWindow = &Window("Win", false);
      ui->gameOverWindow = &Window("GameOver", false);
      ui->audioBox = &Window("AudioBox", true);
      ui->retryBox = &Window("RetryBox", false);
      ui->nextLevelButton = &Window("NextLevelButton", false).AddComponent<NextLevelButton>();
      ui->biomeImageFiller = &Window("Filler", true).AddComponent<engine::ui::Image>();
      ui->biomeImagePhantom = &Window("Phantom", true).AddComponent<engine::ui::Image>();
      ads = &engine.CreateObject("Ads").AddComponent<AdsManager>();
      // The win window asks the character to drop its joystick and the island for its progress.
      auto& character = engine.CreateObject("Player");
      auto& walker = character.AddComponent<FreePlayerMovement>();
      walker.joystick = &engine.CreateObject("Joystick").AddComponent<FloatingJoystick>();
      player = &character.AddComponent<Player>();
      engine.CreateObject("Island").AddComponent<Island>();
      // The run progress bar measures the way from the character to the level's finish.
      auto& level = engine.CreateObject("Level").AddComponent<Level>();
      level.finishT = &engine.CreateObject("Finish");
      // Level gets no ManagedAwake in this fixture, so its instance is assigned directly, before
      // the progress bar wakes.
      Level::Instance = &level;
      progress = &engine.CreateObject("RunProgress").AddComponent<RunProgressBar>();
      progress->playerT = &character;
      progress->progressFill = &progress->gameObject().AddComponent<engine::ui::Image>();
      return 0;
    });
    // Waking comes after all the wiring above, so no component wakes with its references still
    // unset. Components that a test creates later need their own ManagedAwake call.
    updates->ManagedAwake();
    manager->ManagedAwake();
    ui->ManagedAwake();
    player->ManagedAwake();
    progress->ManagedAwake();
    PlayerSave::StarterLoad([] {});
  }

  // Visibility is set before the object is returned, so a component chained onto a hidden window
  // is added to an inactive object.
  engine::GameObject& Window(const std::string& name, bool shown) {
    auto& w = engine.CreateObject(name);
    w.SetActive(shown);
    return w;
  }
  // Reads the file afresh on each call, so counts are totals since the test began. A file that
  // cannot be opened gives an empty string.
  std::string Analytics() const {
    std::ifstream in(dataDir + "/analytics.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The folder is declared before the engine and so is destroyed after it, which keeps it in place
  // for as long as the kit can write to it.
  test::TempDir data{"td_flow"};
  std::string dataDir = data.path();
  engine::Engine engine;
  engine::HeadlessRunner runner;
  // These pointers own nothing. Once a test destroys one of the objects and steps a frame, its
  // pointer may be compared but not followed.
  engine::platform::PublisherKit* kit = nullptr;
  UpdateManager* updates = nullptr;
  GameManager* manager = nullptr;
  GameUIManager* ui = nullptr;
  AdsManager* ads = nullptr;
  Player* player = nullptr;
  RunProgressBar* progress = nullptr;
};

}  // namespace flowtest
