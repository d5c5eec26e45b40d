/*
 * Holds a complete level and island as JSON in string literals, so they can be had without reading
 * a file. The literals last as long as the program, and callers must not free them.
 */
#include "game/scenes/built_in_content.h"

// Wood targets only, a clear track and a small island bridge: any save can win it.
const char* BuiltInLevelText() {
  return R"({
 "WoodNeededForNextLevel": 12, "finishZ": 120, "islandSpawnPoint": [0, 0, 134],
 "floors": [{"from": -15, "to": 135}],
 "targets": [
  {"x": 2.5, "z": 14, "drop": "Wood"}, {"x": -2.5, "z": 24, "drop": "Wood"}, {"x": 0, "z": 36, "drop": "Wood"},
  {"x": 2.5, "z": 48, "drop": "Wood"}, {"x": -2.5, "z": 60, "drop": "Wood"}, {"x": 0, "z": 72, "drop": "Wood"},
  {"x": 2.5, "z": 84, "drop": "Wood"}, {"x": -2.5, "z": 96, "drop": "Wood"}, {"x": 0, "z": 108, "drop": "Wood"}
 ]
})";
}

const char* BuiltInIslandText() {
  // Some numbers depend on each other. The ground is 31 long about z = 24.5, so it starts at 9,
  // where the bridge ends. UnlocksCount matches the two signs, and their prices, 45 and 65, add up
  // to the 110 of totalWoodForNextBiome.
  return R"({
 "bridge": {"from": 1, "to": 9, "planks": 4},
 "grounds": [{"center": [0, 0, 24.5], "size": [22, 1, 31]}],
 "UnlocksCount": 2, "totalWoodForNextBiome": 110,
 "signs": [
  {"myID": 0, "bonusType": "BonusWood", "price": 45, "rewardAmount": 2, "position": [-4.25, 0, 19]},
  {"myID": 1, "bonusType": "OfflineEarnings", "price": 65, "rewardAmount": 5, "position": [4.25, 0, 19]}
 ],
 "bonusWood": {"MaxLevel": 0, "BaseCost": 30, "CostMultiplier": 20, "BaseValue": 5, "ValueMultiplier": 3,
               "position": [-3.75, 0, 12]},
 "bonusOfflineEarnings": {"MaxLevel": 0, "BaseCost": 40, "CostMultiplier": 25, "BaseValue": 10,
                          "ValueMultiplier": 5, "position": [3.75, 0, 12]}
})";
}
