// The buzzes of a run in the real game scene: a gate passed, a target broken and a loss each ask
// the haptics for one, and nothing is asked while the player has vibration off.
#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "game/audio/vibration.h"
#include "game/flow/game_manager.h"
#include "game/run/drop_base.h"
#include "game/run/gate.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

struct VibrationCues : scenetest::GameSceneTest {
  engine::platform::Haptics& haptics = e.AddSystem<engine::platform::Haptics>();

  float Z() const { return Player::Self->transform().position().z; }
  // Runs in the lane at x = 2.5, as a steady finger would hold it, until the character reaches z.
  bool RunTo(float z) {
    return runner.RunUntil(
        [&] {
          auto& movement = *Player::Self->movement;
          movement.finalPosX = movement.currentPosX = 2.5f;
          return Z() >= z;
        },
        60 * 20);
  }
};

// Level 3: a gate across the track at z = 23, targets in the lane further on.
TEST_F(VibrationCues, EachGateBreakAndLossBuzzesOnceUnlessSwitchedOff) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "vibration on" : "vibration off");
    vibration::SetOn(e, on);
    WithSave([] { PlayerSave::saveData.Level = 3; });
    e.LoadScene(GAME_SCENE);
    runner.RunFrames(5);
    const int start = haptics.requests();
    GameManager::Instance->PlayButton();
    ASSERT_TRUE(RunTo(40.0f));
    ASSERT_FALSE(GameUIManager::Instance->gameOverWindow->activeSelf());
    int gates = 0, breaks = 0;
    for (const Gate* g : e.FindObjectsOfType<Gate>()) gates += g->triggered ? 1 : 0;
    for (const DropBase* d : e.FindObjectsOfType<DropBase>(true)) breaks += d->health <= 0 ? 1 : 0;
    EXPECT_GE(gates, 1);
    EXPECT_GE(breaks, 1);
    EXPECT_EQ(haptics.requests() - start, on ? gates + breaks : 0);

    const int beforeLoss = haptics.requests();
    GameManager::Instance->GameOver(0.0f);
    EXPECT_EQ(haptics.requests() - beforeLoss, on ? 1 : 0) << "the loss";
  }
}

}  // namespace
