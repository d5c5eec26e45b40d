#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

// What a level file holds, read and checked before anything is built. Positions are world
// units: x across the track (-3.8 .. 3.8), z along the run from its start at 0.
struct LevelSettings {
  static constexpr float TRACK_HALF_WIDTH = 3.8f;
  static constexpr float MIN_GATE_WIDTH = 1.5f;  // a narrower gate leaves no room for its texts

  struct Floor {
    float from = 0, to = 0;
  };
  struct Gate {
    float x = 0, z = 0;
    int type = 0;       // GateType
    int operation = 0;  // OperationType
    int amount = 0;     // MinRange
    float width = 2 * TRACK_HALF_WIDTH;  // across; gates side by side at one z are alternatives
  };
  struct Target {
    float x = 0, z = 0;
    int drop = 1;  // DropType: Money 0, Wood 1
    bool progressive = true;
    int levelChangedToDrop = 0, levelChangedToHealth = 0;
    int dropAmount = 0, health = 0;  // when not progressive
    bool moving = false;
  };
  struct Obstacle {
    float x = 0, z = 0, width = 1;
    bool moving = false;
  };
  struct Bridge {
    float from = 0, to = 0;
    int wood = 0;
    int planks = 1;
  };
  struct Pickup {
    float x = 0, z = 0;
  };

  int WoodNeededForNextLevel = 0;
  float finishZ = 100;
  glm::vec3 islandSpawnPoint{0, 0, 120};
  std::vector<Floor> floors;  // the first is the run floor, the rest are the other floors
  std::vector<Gate> gates;
  std::vector<Target> targets;
  std::vector<Obstacle> obstacles;
  std::vector<Bridge> bridges;
  std::vector<Pickup> money;
};

// Reads and checks a level file's text. Every problem is listed with the file, the entry and the
// field; a level with any problem is refused whole (nothing returned).
bool ParseLevel(const std::string& text, const std::string& file, LevelSettings& out, std::vector<std::string>& errors);
