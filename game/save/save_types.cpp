/*
 * Turns the enum values used as map keys into the names the save file holds and back, and builds a
 * new player's record. Parsing is strict: a name that EnumName would not write for a known member
 * gives an empty optional.
 */
#include "game/save/save_types.h"

#include <charconv>

std::string EnumName(ID id) { return "ID_" + std::to_string(static_cast<int>(id)); }

std::string_view EnumName(BonusType type) {
  return type == BonusType::BonusWood ? "BonusWood" : type == BonusType::OfflineEarnings ? "OfflineEarnings" : "";
}

std::optional<ID> ParseID(std::string_view name) {
  // At least four characters means that one follows the prefix, so digits[0] below can be read.
  if (name.size() < 4 || name.substr(0, 3) != "ID_") return {};
  const std::string_view digits = name.substr(3);
  // "ID_07" is not a member name.
  if (digits[0] < '0' || digits[0] > '9' || (digits.size() > 1 && digits[0] == '0')) return {};
  int value = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must use up all the digits and name a member: "ID_12x" stops early, and "ID_101" is
  // one past the last.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value >= ID_COUNT) return {};
  return static_cast<ID>(value);
}

std::optional<BonusType> ParseBonusType(std::string_view name) {
  if (name == "BonusWood") return BonusType::BonusWood;
  if (name == "OfflineEarnings") return BonusType::OfflineEarnings;
  return {};
}

PlayerSaveData MakeDefaultSave(std::string id, DateTime now) {
  PlayerSaveData s;
  s.PlayerStats.ID = std::move(id);
  s.PlayerStats.TotalPlayTime = 0.0f;
  s.PlayerStats.saveVersion = 1.0f;
  s.PlayerStats.GameVersion = -1;
  s.PlayerStats.playedToday = false;
  s.Money = 0;
  s.Level = 1;
  s.FireRateLevel = 1;
  s.DamageLevel = 1;
  s.Biome = static_cast<int>(BiomeType::Hills);
  s.LastSaveDate = now;
  s.LastLogInDate = DateTime();
  s.LogInStreak = 0;
  return s;
}
