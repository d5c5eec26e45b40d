// Track bridges crossed by the running character: planks paid one by one with wood, a defeat at the
// first plank that cannot be paid, and the sign that shrinks away once the bridge is complete.
#include <gtest/gtest.h>

#include <vector>

#include "game/motion/linear_scale.h"
#include "game/run/bridge_obstacle.h"
#include "game/scenes/bridge_recipe.h"
#include "run_fixture.h"

namespace runtest {
namespace {

constexpr float kBridgeFrom = 4.0f;
constexpr float kPlankLength = 2.0f;

class TrackBridge : public RunScene {
 protected:
  TrackBridge() {
    AddGameUIManager();
    AddGameManager();
  }
  BridgeObstacle& PlaceBridge(int wood, int planks, bool withoutPlanks = false) {
    BridgeObstacle* bridge = engine.Instantiate([&] {
      auto& object = engine.CreateObject("Bridge");
      auto& b = object.AddComponent<BridgeObstacle>();
      BuildBridge(object, b, kBridgeFrom, kBridgeFrom + kPlankLength * static_cast<float>(planks), planks, wood);
      if (withoutPlanks) b.woodenPlanks.clear();
      return &b;
    });
    Frames(1);  // its start sets the price and the sign
    return *bridge;
  }
  float BridgeEnd(const BridgeObstacle& b) const {
    return kBridgeFrom + kPlankLength * static_cast<float>(b.woodenPlanks.size());
  }
  // Runs the character over the bridge, noting the wood taken by each plank.
  std::vector<int> CrossAndNotePrices(BridgeObstacle& bridge) {
    std::vector<int> prices;
    int laid = bridge.plankIndex, wood = Wood();
    StartRun();
    runner.RunUntil(
        [&] {
          if (bridge.plankIndex != laid) {
            prices.push_back(wood - Wood());
            laid = bridge.plankIndex, wood = Wood();
          }
          return CharacterZ() > BridgeEnd(bridge) + 1.0f || !Running();
        },
        600);
    return prices;
  }
  static std::string Sign(const BridgeObstacle& b) { return b.woodNeedText->valueText->text; }
  bool Defeated() const { return animator->currentStateName() == "Defeated"; }
};

struct PriceCase {
  int wood, planks;
  std::vector<int> prices;
  const char* signAtEnd;
};

class PlankPrices : public TrackBridge, public testing::WithParamInterface<PriceCase> {};

TEST_P(PlankPrices, EachPlankCostsTheTotalOverThePlanksAndTheRestIsFree) {
  const PriceCase& c = GetParam();
  SetWood(20);
  auto& bridge = PlaceBridge(c.wood, c.planks);
  EXPECT_EQ(Sign(bridge), std::to_string(c.wood));
  EXPECT_EQ(CrossAndNotePrices(bridge), c.prices);
  EXPECT_EQ(bridge.plankIndex, c.planks);
  EXPECT_EQ(Sign(bridge), c.signAtEnd);
  EXPECT_TRUE(Running());
  for (auto& plank : bridge.woodenPlanks) EXPECT_TRUE(plank->activeSelf());
  for (auto& trigger : bridge.triggers) EXPECT_FALSE(trigger->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Bridges, PlankPrices,
                         testing::Values(PriceCase{10, 4, {2, 2, 2, 2}, "2"},  // the sign keeps the remainder
                                         PriceCase{3, 4, {1, 1, 1, 0}, "0"},   // 3 / 4 raised to 1; the last is free
                                         PriceCase{0, 3, {0, 0, 0}, "0"},      // free throughout
                                         PriceCase{12, 3, {4, 4, 4}, "0"}));

TEST_F(TrackBridge, TheFirstPlankThatCannotBePaidDefeatsTheCharacterAndTakesNothing) {
  SetWood(5);
  auto& bridge = PlaceBridge(12, 3);
  EXPECT_EQ(CrossAndNotePrices(bridge), std::vector<int>{4});
  EXPECT_EQ(Wood(), 1);
  EXPECT_EQ(bridge.plankIndex, 1);
  EXPECT_EQ(Sign(bridge), "8");
  EXPECT_FALSE(Running());
  EXPECT_FALSE(GameOverShown());  // a quarter of a second after the defeat
  runner.RunSeconds(0.3);
  EXPECT_TRUE(Defeated());
  EXPECT_TRUE(GameOverShown());
  // The planks laid so far stay; the refused one and its trigger are as they were.
  EXPECT_TRUE(bridge.woodenPlanks[0]->activeSelf());
  EXPECT_FALSE(bridge.woodenPlanks[1]->activeSelf());
  EXPECT_TRUE(bridge.triggers[1]->activeSelf());
  EXPECT_LT(CharacterZ(), kBridgeFrom + 2.0f * kPlankLength);
}

TEST_F(TrackBridge, ExactlyThePriceCompletesTheBridgeAndTheSignShrinksAway) {
  LoadSave();
  SetWood(12);
  auto& bridge = PlaceBridge(12, 3);
  CrossAndNotePrices(bridge);
  EXPECT_EQ(Wood(), 0);
  EXPECT_EQ(bridge.plankIndex, 3);
  EXPECT_FALSE(Defeated());
  EXPECT_TRUE(NextLevelButtonPressable());  // out of wood: saved, and the next level may be played
  EXPECT_TRUE(SaveFileWritten());
  auto* shrink = bridge.canvasObj->GetComponent<LinearScale>();
  ASSERT_NE(shrink, nullptr);
  runner.RunSeconds(0.5);  // a third of a second to shrink
  EXPECT_FLOAT_EQ(bridge.canvasObj->transform().localScale().x, 0.0f);
  EXPECT_TRUE(bridge.canvasObj->activeSelf());  // it stays, shrunk
}

TEST_F(TrackBridge, ABridgeWithoutPlanksChargesNothingAndBreaksNothing) {
  SetWood(5);
  auto& bridge = PlaceBridge(12, 1, /*withoutPlanks=*/true);
  EXPECT_EQ(bridge.woodPerPlank, 1);  // 12 / no planks = 0, raised to 1
  StartRun();
  runner.RunSeconds(3.0);
  EXPECT_EQ(Wood(), 5);
  EXPECT_TRUE(Running());
}

}  // namespace
}  // namespace runtest
