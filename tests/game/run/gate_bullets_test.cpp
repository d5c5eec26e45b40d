// Triggers that act on any contact are reached by the character only: bullets thrown ahead fly
// through a gate, a bridge's plank triggers and an obstacle without setting any of them off.
#include <gtest/gtest.h>

#include "game/run/bridge_obstacle.h"
#include "game/run/gate_recipe.h"
#include "game/run/obstacle.h"
#include "game/scenes/bridge_recipe.h"
#include "run_fixture.h"

namespace runtest {
namespace {

class BulletsAhead : public RunScene {
 protected:
  BulletsAhead() {
    AddGameUIManager();
    AddGameManager();
    LoadSave();
    engine.Instantiate([&] {
      auto& gateObject = engine.CreateObject("Gate");
      gateObject.transform().SetPosition({0.0f, 0.0f, 4.0f});
      gate = &BuildGate(gateObject, GateType::Wood, OperationType::Add, 5);
      auto& bridgeObject = engine.CreateObject("Bridge");
      bridge = &bridgeObject.AddComponent<BridgeObstacle>();
      BuildBridge(bridgeObject, *bridge, 8.0f, 12.0f, 2, 6);
      auto& obstacleObject = TriggerBox("Obstacle", game::Layers::Obstacle, {0.0f, 0.0f, 16.0f}, {7.6f, 3.0f, 0.5f});
      obstacleObject.AddComponent<Obstacle>();
      return 0;
    });
    Frames(1);
  }
  Gate* gate = nullptr;
  BridgeObstacle* bridge = nullptr;
};

TEST_F(BulletsAhead, BulletsReportNothingToGatesPlanksOrObstacles) {
  SetWood(10);
  float farthest = 0.0f;
  for (int volley = 0; volley < 12; ++volley) {
    gun->Shoot();
    for (int f = 0; f < 10; ++f) {
      runner.Step();
      for (auto* b : engine.FindObjectsOfType<Bullet>()) farthest = std::max(farthest, b->transform().position().z);
    }
  }
  EXPECT_GT(farthest, 20.0f);  // the bullets did fly through all three
  EXPECT_FALSE(gate->triggered);
  EXPECT_EQ(Sounds("GreenGate") + Sounds("RedGate"), 0u);
  EXPECT_EQ(bridge->plankIndex, 0);
  EXPECT_EQ(Wood(), 10);
  EXPECT_NE(animator->currentStateName(), "Defeated");
  EXPECT_FALSE(GameOverShown());

  // The character itself sets all three off.
  StartRun();
  runner.RunUntil([&] { return !Running(); }, 600);
  EXPECT_TRUE(gate->triggered);
  EXPECT_EQ(bridge->plankIndex, 2);
  EXPECT_EQ(Wood(), 10 + 5 - 6);
  runner.RunSeconds(0.3);
  EXPECT_EQ(animator->currentStateName(), "Defeated");
  EXPECT_TRUE(GameOverShown());
  EXPECT_NEAR(CharacterZ(), 16.0f - 0.25f - kCapsuleRadius, 0.2f);  // stopped at the obstacle's face
}

}  // namespace
}  // namespace runtest
