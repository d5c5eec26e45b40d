// Single long frames (a hitch of a quarter or half a second) in an otherwise 60 fps run over a track
// built by the level builder: no gate, plank or finish line is skipped or taken twice, and no
// obstacle is run through.
#include <gtest/gtest.h>

#include <string>

#include "game/run/bridge_obstacle.h"
#include "game/run/gate.h"
#include "game/run/level.h"
#include "game/scenes/level_loader.h"
#include "run_fixture.h"

namespace runtest {
namespace {

constexpr float kWoodGateZ = 8.0f;
constexpr float kFireGateZ = 14.0f;
constexpr float kLongBridgeFrom = 20.0f;
constexpr float kPlank = 2.0f;
constexpr int kPlanks = 3;
constexpr float kLongFinishZ = 40.0f;
constexpr float kObstacleZ = 12.0f;
constexpr int kLongStartWood = 3;

LevelSettings::Gate Gate(float z, GateType type, OperationType op, int amount) {
  return {0.0f, z, static_cast<int>(type), static_cast<int>(op), amount};
}

// Wood +5, fire rate x2, a bridge of 6 wood in 3 planks, the finish line.
LevelSettings TrackWithEverything() {
  LevelSettings s;
  s.finishZ = kLongFinishZ;
  s.islandSpawnPoint = {0, 0, kLongFinishZ + 20};
  s.floors = {{0, kLongFinishZ + 10}};
  s.gates = {Gate(kWoodGateZ, GateType::Wood, OperationType::Add, 5),
             Gate(kFireGateZ, GateType::FireRate, OperationType::Multiply, 2)};
  s.bridges = {{kLongBridgeFrom, kLongBridgeFrom + kPlank * kPlanks, 6, kPlanks}};
  return s;
}

LevelSettings TrackWithAnObstacle() {
  LevelSettings s;
  s.finishZ = kLongFinishZ;
  s.islandSpawnPoint = {0, 0, kLongFinishZ + 20};
  s.floors = {{0, kLongFinishZ + 10}};
  s.obstacles = {{0.0f, kObstacleZ, 7.6f, false}};
  return s;
}

struct Place {
  const char* what;
  float z;
};
const Place kPlaces[] = {{"wood gate", kWoodGateZ},
                         {"fire-rate gate", kFireGateZ},
                         {"first plank", kLongBridgeFrom},
                         {"second plank", kLongBridgeFrom + kPlank},
                         {"last plank", kLongBridgeFrom + 2 * kPlank},
                         {"finish line", kLongFinishZ}};

class LongFrames : public RunScene {
 protected:
  LongFrames() {
    controller->center = {0.0f, kCapsuleHeight * 0.5f, 0.0f};
    character->transform().SetPosition({0.0f, 0.0f, 0.0f});
    AddGameUIManager();
    AddGameManager();
    LoadSave();
    player->SetFireRate(1.0f);
    SetWood(kLongStartWood);
  }
  void Build(const LevelSettings& s) {
    engine.Instantiate([&] { return &BuildLevel(engine, s, "Level"); });
    Frames(1);
    level = engine.FindObjectOfType<Level>();
    bridge = engine.FindObjectOfType<BridgeObstacle>();
  }
  // Runs at 60 fps, with one frame of `hitchSeconds` once the capsule's front is within a step of the
  // near face of a trigger centred on `z`, until the run stops. Half a second (slowed to a third by the
  // engine's cap) carries the whole capsule past a trigger in that one frame.
  void RunWithHitchBefore(float z, float halfDepth, float hitchSeconds) {
    StartRun();
    bool hitched = false;
    runner.RunUntil(
        [&] {
          if (!hitched && CharacterZ() + kCapsuleRadius >= z - halfDepth - 0.15f) {
            hitched = true;
            runner.SetFrameSeconds(hitchSeconds);
            runner.Step();
            runner.SetFrameSeconds(1.0f / 60.0f);
          }
          return !Running();
        },
        4000);
    ASSERT_TRUE(hitched);
    Frames(30);
  }
  bool Defeated() const { return animator->currentStateName() == "Defeated"; }

  Level* level = nullptr;
  BridgeObstacle* bridge = nullptr;
};

class LongFrameOnTrack : public LongFrames, public testing::WithParamInterface<std::tuple<float, Place>> {};

// Everything along the track acts exactly once, as at 60 fps: wood 3 + 5 - 6, fire rate 1 x 2, three
// planks laid, two gate sounds, the run ended by the finish line.
TEST_P(LongFrameOnTrack, NoGatePlankOrFinishIsSkippedOrTakenTwice) {
  const auto [hitch, place] = GetParam();
  SCOPED_TRACE(std::to_string(hitch) + " s frame just before the " + place.what);
  Build(TrackWithEverything());
  ASSERT_NE(level, nullptr);
  ASSERT_NE(bridge, nullptr);
  RunWithHitchBefore(place.z, 0.25f, hitch);
  EXPECT_EQ(Wood(), kLongStartWood + 5 - 6);
  EXPECT_FLOAT_EQ(player->GetFireRate(), 2.0f);
  EXPECT_EQ(bridge->plankIndex, kPlanks);
  EXPECT_EQ(Sounds("GreenGate") + Sounds("RedGate"), 2u);
  EXPECT_TRUE(level->isFinish);
  EXPECT_FALSE(Defeated());
  EXPECT_LT(CharacterZ(), kLongFinishZ + 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Hitches, LongFrameOnTrack,
                         testing::Combine(testing::Values(0.25f, 0.5f), testing::ValuesIn(kPlaces)));

class LongFrameAtObstacle : public LongFrames, public testing::WithParamInterface<float> {};

TEST_P(LongFrameAtObstacle, TheCharacterDiesAsAt60Fps) {
  Build(TrackWithAnObstacle());
  RunWithHitchBefore(kObstacleZ, 0.4f, GetParam());
  EXPECT_TRUE(Defeated());
  EXPECT_FALSE(level->isFinish);
}

INSTANTIATE_TEST_SUITE_P(Hitches, LongFrameAtObstacle, testing::Values(0.25f, 0.5f));

}  // namespace
}  // namespace runtest
