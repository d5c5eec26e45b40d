#pragma once
#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/economy/upgradable_data.h"
#include "game/economy/value_type.h"
#include "game/save/save_types.h"

// What an island file holds. Positions are local to the island, whose origin is placed at the
// level's island spawn point; the island bridge leads from there onto the walkable ground.
struct IslandSettings {
  struct Ground {
    glm::vec3 center{0, 0, 20};
    glm::vec2 size{20, 20};
  };
  // One unlockable item and its sign.
  struct ItemSign {
    ID myID = ID::ID_0;
    BonusType bonusType = BonusType::BonusWood;
    ValueType costValueType = ValueType::Wood;
    int price = 1;
    int rewardAmount = 0;
    glm::vec3 position{0};
  };
  struct Bonus {
    bool present = false;  // an island under construction may leave its bonus signs out
    UpgradableData data;
    glm::vec3 position{0};
  };
  static constexpr int MAX_PRICE = 1000000;
  // The island's extent around its origin, and a ground piece's size: the ground's scenery grows
  // with its length, and the walker must be able to reach every sign.
  static constexpr float MAX_EXTENT = 200.0f;
  static constexpr float MAX_GROUND_SIZE = 200.0f;
  static constexpr std::size_t MAX_GROUNDS = 16;
  static constexpr std::size_t MAX_SIGNS = 101;  // one per ID

  float bridgeFrom = 0, bridgeTo = 8;
  int bridgePlanks = 4;
  std::vector<Ground> grounds;
  std::vector<ItemSign> signs;
  Bonus bonusWood, bonusOfflineEarnings;
  int UnlocksCount = 0;
  int totalWoodForNextBiome = 0;
};

// Fills `out` from the file's text; every problem goes to `errors` with the file, entry and field,
// and then `out` is left as it was.
bool ParseIsland(const std::string& text, const std::string& file, IslandSettings& out,
                 std::vector<std::string>& errors);
// The same reading, keeping what could be read (see ReadLevel); false only when the text is no JSON object.
bool ReadIsland(const std::string& text, const std::string& file, IslandSettings& out,
                std::vector<std::string>& errors);
