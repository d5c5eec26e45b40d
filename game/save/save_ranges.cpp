/*
 * Brings the numbers of a loaded record inside their limits, in place, and notes what it changed.
 * RepairRanges walks the record and passes the whole-number members to Clamp, which writes the
 * sentence; a value already in range adds none, so an empty list means that nothing was changed.
 */
#include "game/save/save_ranges.h"

#include <climits>

namespace {

// By the time the sentence is built `value` is the limit itself, so it serves as both the limit
// and the new value. A Level of 60 gives "member 'Level' was 60, above the greatest 45; set to
// 45".
void Clamp(const std::string& name, int& value, int low, int high, std::vector<std::string>& repairs) {
  const int was = value;
  if (value < low) value = low;
  if (value > high) value = high;
  if (value != was)
    repairs.push_back("member '" + name + "' was " + std::to_string(was) + (was < low ? ", below the least " : ", above the greatest ") +
                      std::to_string(value) + "; set to " + std::to_string(value));
}

void AtLeastZero(const std::string& name, int& value, std::vector<std::string>& repairs) {
  Clamp(name, value, 0, INT_MAX, repairs);
}

}  // namespace

void RepairRanges(PlayerSaveData& s, std::vector<std::string>& repairs) {
  auto& stats = s.PlayerStats;
  // Written as a negated test because NaN fails every comparison: `< 0` would let it through,
  // while this resets it to 0 as well.
  if (!(stats.TotalPlayTime >= 0.0f)) {
    repairs.push_back("member 'PlayerStats.TotalPlayTime' was negative; set to 0");
    stats.TotalPlayTime = 0.0f;
  }
  Clamp("PlayerStats.GameVersion", stats.GameVersion, -1, INT_MAX, repairs);
  AtLeastZero("Money", s.Money, repairs);
  Clamp("Level", s.Level, MIN_SAVED_LEVEL, MAX_SAVED_LEVEL, repairs);
  Clamp("FireRateLevel", s.FireRateLevel, 1, MAX_FIRE_RATE_LEVEL, repairs);
  Clamp("DamageLevel", s.DamageLevel, 1, MAX_DAMAGE_LEVEL, repairs);
  // Bound by reference, so the amounts are mended inside the map and no entry is removed.
  for (auto& [id, amount] : s.UnlockableDepositedAmount)
    AtLeastZero("UnlockableDepositedAmount." + EnumName(id), amount, repairs);
  for (auto& [type, upgrade] : s.Upgrades) {
    const std::string name = "Upgrades." + std::string(EnumName(type));
    Clamp(name + ".Level", upgrade.Level, 0, MAX_BONUS_LEVEL, repairs);
    AtLeastZero(name + ".AleradyDeposited", upgrade.AleradyDeposited, repairs);
  }
  Clamp("Biome", s.Biome, MIN_BIOME, MAX_BIOME, repairs);
  AtLeastZero("OfflineEarningsBonus", s.OfflineEarningsBonus, repairs);
  AtLeastZero("StartWoodBonus", s.StartWoodBonus, repairs);
  AtLeastZero("LogInStreak", s.LogInStreak, repairs);
}
