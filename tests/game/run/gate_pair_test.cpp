// Two narrow gates side by side on a track from the level builder: the character passes the one in
// its lane only, or neither when it runs between them.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "game/run/gate.h"
#include "game/scenes/level_loader.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Builds a short level with an adding and a subtracting wood gate side by side, then runs the
// character straight ahead from one of three x positions. The final wood and the number of gate
// sounds tell which gate acted, if either did.
constexpr float kPairGateZ = 10.0f;
constexpr float kGateX = 2.3f;
// With centres at 2.3 either side and a width of 3, each gate spans 0.8 to 3.8 from the middle,
// leaving a gap of 1.6 for the character to run through.
constexpr float kGateWidth = 3.0f;
constexpr int kPairStartWood = 5;

LevelSettings TrackWithAPair() {
  LevelSettings s;
  s.finishZ = 40.0f;
  s.islandSpawnPoint = {0, 0, 60};
  s.floors = {{-5, 50}};
  s.gates = {
      {-kGateX, kPairGateZ, static_cast<int>(GateType::Wood), static_cast<int>(OperationType::Add), 7, kGateWidth},
      {kGateX, kPairGateZ, static_cast<int>(GateType::Wood), static_cast<int>(OperationType::Subtract), 3, kGateWidth}};
  return s;
}

struct Lane {
  float x;
  int wood;
  std::size_t sounds;
};

class GatePair : public RunScene, public testing::WithParamInterface<Lane> {
 protected:
  GatePair() {
    // Raises the capsule by half its height so that its bottom is level with the character's
    // origin.
    controller->center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};
    AddGameUIManager();
    AddGameManager();
    LoadSave();
    SetWood(kPairStartWood);
  }
};

TEST_P(GatePair, OnlyTheGateInTheCharactersLaneActs) {
  const Lane lane = GetParam();
  SCOPED_TRACE("x " + std::to_string(lane.x));
  character->transform().SetPosition({lane.x, 0.0f, 0.0f});
  engine.Instantiate([&] { return &BuildLevel(engine, TrackWithAPair(), "Level"); });
  Frames(1);
  const auto gates = engine.FindObjectsOfType<Gate>();
  ASSERT_EQ(gates.size(), 2u);
  for (const Gate* g : gates) {
    // The absolute value is compared because the order in which the gates are found does not
    // matter here.
    EXPECT_FLOAT_EQ(std::abs(g->transform().position().x), kGateX);
    EXPECT_FLOAT_EQ(g->GetComponent<engine::physics::BoxCollider>()->size.x, kGateWidth);
  }
  RunForward(kPairGateZ + 3.0f);
  EXPECT_EQ(Wood(), lane.wood);
  EXPECT_EQ(Sounds("GreenGate") + Sounds("RedGate"), lane.sounds);
}

INSTANTIATE_TEST_SUITE_P(Lanes, GatePair,
                         testing::Values(Lane{-kGateX, kPairStartWood + 7, 1}, Lane{0.0f, kPairStartWood, 0},
                                         Lane{kGateX, kPairStartWood - 3, 1}));

}  // namespace
}  // namespace runtest
