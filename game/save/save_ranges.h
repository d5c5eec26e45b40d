#pragma once
#include <string>
#include <vector>

#include "game/save/save_types.h"

// The values a loaded record may hold. Anything outside once froze or overflowed the game, so a
// load brings each member inside, one sentence per member changed.
constexpr int MIN_SAVED_LEVEL = 1;
// The island bridge advances the level while it is 44 or less, so no save holds more than 45.
constexpr int MAX_SAVED_LEVEL = 45;
// The fire-rate shop sells up to level 500.
constexpr int MAX_FIRE_RATE_LEVEL = 500;
// The damage shop has no top level; past this one its price no longer fits a whole number.
constexpr int MAX_DAMAGE_LEVEL = 100000000;
// A bonus sign sells at most 10000 levels (the most its content may name); one without a top level
// costs more wood at each, so no player reaches that many either.
constexpr int MAX_BONUS_LEVEL = 10000;
constexpr int MIN_BIOME = static_cast<int>(BiomeType::Hills);
constexpr int MAX_BIOME = static_cast<int>(BiomeType::Forest);

// Brings every member of `data` into its range and appends a sentence per change to `repairs`.
void RepairRanges(PlayerSaveData& data, std::vector<std::string>& repairs);
