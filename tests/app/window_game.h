#pragma once
// The whole game in a real window for the tests that look at it: opened over a data folder of its
// own, with its input switched off (other test windows share the display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/runtime.h"
#include "engine/render/image.h"
#include "game/economy/inventory_manager.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "tests/support/temp_dir.h"

namespace apptest {

// Share of pixels that differ from the picture's first pixel: a blank or failed frame is about 0.
inline double Variety(const engine::render::Image& image) {
  if (image.rgba.size() < 4) return 0.0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(image.rgba[i + c]) - int(image.rgba[c])) > 12) {
        ++differing;
        break;
      }
  return double(differing) / double(image.rgba.size() / 4);
}

class WindowGame {
 public:
  // `prepareSave` may change the save before the scene reads it.
  void Open(const std::string& lang, const std::function<void()>& prepareSave = nullptr, int width = 540,
            int height = 960) {
    PlayerSave::ResetForTests();
    Options o;
    o.width = width;
    o.height = height;
    o.dataDir = data_.path();
    o.windowInput = false;
    o.lang = lang;
    runtime_ = std::make_unique<Runtime>(o);
    ASSERT_TRUE(runtime_->windowed()) << "these tests draw in a window: run them under xvfb-run";
    RegisterGameScene(runtime_->engine());
    if (prepareSave) {
      PlayerSave::StarterLoad([] {});
      prepareSave();
      PlayerSave::SaveGame(true);
      PlayerSave::ResetForTests();
    }
    runtime_->engine().LoadScene(GAME_SCENE);
  }
  ~WindowGame() {
    runtime_.reset();
    PlayerSave::ResetForTests();
  }

  Runtime& runtime() { return *runtime_; }
  engine::Engine& engine() { return runtime_->engine(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step(1.0f / 60.0f);
  }
  // Puts the running character just before the finish line with wood for any island bridge.
  static void JumpToFinish() {
    InventoryManager::Instance->AddWood(10000);
    const glm::vec3 finish = Level::Instance->GetFinishTransform()->transform().position();
    const glm::vec3 at = Player::Self->transform().position();
    Player::Self->transform().SetPosition({at.x, at.y, finish.z - 1.0f});
  }

 private:
  test::TempDir data_{"td_window_game"};
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace apptest
