#pragma once
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/publisher_kit.h"
#include "engine/platform/settings.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/run/layers.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/headless_services.h"
#include "tests/support/temp_dir.h"

namespace scenetest {

// The game scene over the headless services, with a data folder of its own.
struct GameSceneTest : testing::Test {
  test::TempDir data{"td_scene"};
  engine::Engine e;
  engine::HeadlessRunner runner{e};
  GameSceneTest() {
    e.app.dataPath = data.path();
    e.PinClock(std::chrono::system_clock::now());
    AddHeadlessServices(e, data.path() + "/analytics.jsonl");
    PlayerSave::ResetForTests();
    RegisterGameScene(e);
  }
  // Moves the running character along the track at once. With its controller off for the move it
  // does not sweep through (and touch) everything on the way.
  static void PlaceCharacter(float x, float z) {
    auto& controller = *Player::Self->GetComponent<engine::physics::CharacterController>();
    controller.SetEnabled(false);
    const glm::vec3 at = Player::Self->transform().position();
    Player::Self->transform().SetPosition({x, at.y, z});
    controller.SetEnabled(true);
    auto& movement = *Player::Self->movement;
    movement.finalPosX = movement.currentPosX = x;
  }
  // Loads the save as the game would, then changes it before the scene reads it.
  template <typename Change>
  void WithSave(Change change) {
    PlayerSave::StarterLoad([] {});
    change();
  }
};

}  // namespace scenetest
