/*
 * Writes small level files into a temporary content folder and has InstantiateLevel build them in
 * a bare engine. A good file must give a root object whose Level and Gate components carry the
 * file's values; a missing or refused one must give null, a log entry and an untouched scene.
 */
#include "game/scenes/level_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/run/gate.h"
#include "game/run/level.h"

namespace {

// Both tests use the same folder and nothing empties it, so each writes a level number of its own,
// and Level_40, the missing one, must never be written.
struct LevelLoader : testing::Test {
  std::string root = testing::TempDir() + "level_loader_content";
  engine::Engine e;
  void SetUp() override {
    std::filesystem::create_directories(root + "/Levels");
    e.resources.SetRoot(root);
    e.AddSystem<engine::physics::PhysicsWorld>();
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the loader reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root + "/Levels/" + name) << text; }
};

}  // namespace

TEST_F(LevelLoader, BuildsTheLevelRootWithItsFloorsFinishSpawnPointAndGates) {
  Write("Level_3.json", R"({"WoodNeededForNextLevel": 9, "finishZ": 60, "islandSpawnPoint": [0, 0, 75],
    "floors": [{"from": 0, "to": 30}, {"from": 36, "to": 70}],
    "gates": [{"x": 0, "z": 20, "type": "Damage", "operation": "Multiply", "amount": 2}]})");
  // The path goes in without its extension, and its last part becomes the root's name.
  engine::GameObject* root = InstantiateLevel(e, "Levels/Level_3");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Level_3");
  Level* level = root->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->WoodNeededForNextLevel, 9);
  ASSERT_TRUE(level->runFloor);
  // Of the file's two floors one is held as runFloor, so a single one is left here.
  EXPECT_EQ(level->otherFloors.size(), 1u);
  EXPECT_FLOAT_EQ(level->finishT->transform().position().z, 60);
  EXPECT_FLOAT_EQ(level->islandSpawnPoint->transform().position().z, 75);
  auto gates = root->GetComponentsInChildren<Gate>();
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]->MinRange, 2);
  EXPECT_FLOAT_EQ(gates[0]->transform().position().z, 20);
}

TEST_F(LevelLoader, MissingOrRefusedFilesBuildNothingAndSayWhy) {
  engine::LogCapture log;
  EXPECT_EQ(InstantiateLevel(e, "Levels/Level_40"), nullptr);
  EXPECT_TRUE(log.Contains("Levels/Level_40"));
  Write("Level_5.json", R"({"WoodNeededForNextLevel": 1, "finishZ": 50, "islandSpawnPoint": [0, 0, 60],
    "floors": [{"from": 0, "to": 60}],
    "gates": [{"z": 20, "type": "Wood", "operation": "Divide", "amount": 0}]})");
  EXPECT_EQ(InstantiateLevel(e, "Levels/Level_5"), nullptr);
  EXPECT_TRUE(log.Contains("Levels/Level_5.json: gates[0]: amount: a divide gate cannot divide by 0"));
  // Looked at after both failures: neither may leave a half-built root in the scene.
  EXPECT_TRUE(e.activeScene().rootObjects().empty());
}
