#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/save/date_time.h"

enum class BiomeType : int { Hills = 0, Desert = 1, Snow = 2, Forest = 3 };
enum class BonusType : int { BonusWood = 0, OfflineEarnings = 1 };

// One unlockable item of an island; each member is valued by the number in its name.
// clang-format off
enum class ID : int {
  ID_0, ID_1, ID_2, ID_3, ID_4, ID_5, ID_6, ID_7, ID_8, ID_9, ID_10, ID_11, ID_12, ID_13, ID_14, ID_15, ID_16,
  ID_17, ID_18, ID_19, ID_20, ID_21, ID_22, ID_23, ID_24, ID_25, ID_26, ID_27, ID_28, ID_29, ID_30, ID_31, ID_32,
  ID_33, ID_34, ID_35, ID_36, ID_37, ID_38, ID_39, ID_40, ID_41, ID_42, ID_43, ID_44, ID_45, ID_46, ID_47, ID_48,
  ID_49, ID_50, ID_51, ID_52, ID_53, ID_54, ID_55, ID_56, ID_57, ID_58, ID_59, ID_60, ID_61, ID_62, ID_63, ID_64,
  ID_65, ID_66, ID_67, ID_68, ID_69, ID_70, ID_71, ID_72, ID_73, ID_74, ID_75, ID_76, ID_77, ID_78, ID_79, ID_80,
  ID_81, ID_82, ID_83, ID_84, ID_85, ID_86, ID_87, ID_88, ID_89, ID_90, ID_91, ID_92, ID_93, ID_94, ID_95, ID_96,
  ID_97, ID_98, ID_99, ID_100
};
// clang-format on
constexpr int ID_COUNT = 101;

// Member names, as the save file writes map keys.
std::string EnumName(ID id);
std::string_view EnumName(BonusType type);
std::optional<ID> ParseID(std::string_view name);
std::optional<BonusType> ParseBonusType(std::string_view name);

struct PlayerStatsData {
  std::string ID;
  float TotalPlayTime = 0.0f;
  float saveVersion = 0.0f;
  int GameVersion = 0;
  bool playedToday = false;
  bool operator==(const PlayerStatsData&) const = default;
};

struct UpgradeData {
  int Level = 0;
  int AleradyDeposited = 0;
  bool operator==(const UpgradeData&) const = default;
};

// The player's whole progress. Value-initialised it is the all-zero record of a run that has
// not loaded yet; MakeDefaultSave gives a new player's record. Maps are kept in key order.
struct PlayerSaveData {
  PlayerStatsData PlayerStats;
  int Money = 0;
  int Level = 0;
  int FireRateLevel = 0;
  int DamageLevel = 0;
  std::map<ID, int> UnlockableDepositedAmount;
  std::map<BonusType, UpgradeData> Upgrades;
  int Biome = 0;
  int OfflineEarningsBonus = 0;
  int StartWoodBonus = 0;
  DateTime LastSaveDate;
  DateTime LastLogInDate;
  int LogInStreak = 0;
  bool operator==(const PlayerSaveData&) const = default;
};

// A new player's record: level 1, upgrade levels 1, version 1.0, no game version (-1),
// the given identifier and save time, the earliest log-in date.
PlayerSaveData MakeDefaultSave(std::string id, DateTime now);
