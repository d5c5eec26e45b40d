#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// What a level file holds, read and checked before anything is built. Positions are world
// units: x across the track (-3.8 .. 3.8), z along the run from its start at 0.
struct LevelSettings {
  static constexpr float TRACK_HALF_WIDTH = 3.8f;
  static constexpr float MIN_GATE_WIDTH = 1.5f;  // a narrower gate leaves no room for its texts
  // What a level may hold. Every number the run multiplies, stores or spawns from is bounded, so
  // that no file, however odd, makes a frame's work or a count unbounded.
  static constexpr float MAX_LENGTH = 2000.0f;
  static constexpr std::size_t MAX_FLOORS = 16, MAX_GATES = 64, MAX_TARGETS = 128, MAX_OBSTACLES = 128,
                               MAX_BRIDGES = 16, MAX_PICKUPS = 128;
  static constexpr int MAX_WOOD = 100000;  // a price in wood or a target's drop
  static constexpr int MAX_HEALTH = 1000000;
  // How far the island may lie past the finish line, and to either side or up and down.
  static constexpr float MAX_ISLAND_DISTANCE = 200.0f;
  // A gate's amount: a multiplying gate's factor a few times over, an adding gate's within a run's scale.
  static int MaxGateAmount(int type, int operation);

  struct Floor {
    float from = 0, to = 0;
  };
  struct Gate {
    float x = 0, z = 0;
    int type = 0;                        // GateType
    int operation = 0;                   // OperationType
    int amount = 0;                      // MinRange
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
// The same reading, keeping what could be read (a refused field at its fallback), so that a checker
// can go on to the rules and list every problem of the file; false only when the text is no JSON object.
bool ReadLevel(const std::string& text, const std::string& file, LevelSettings& out, std::vector<std::string>& errors);
