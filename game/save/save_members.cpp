/*
 * Lets code handle a save record one member at a time, with a SaveMember value standing for the
 * field. The same enum drives a name for log lines, the member's text, the question whether losing
 * it costs progress, and the copy that mends it from another record. The switches have to stay in
 * step: a new member needs its name, its place in the progress list if it belongs there, and its
 * copy.
 */
#include "game/save/save_members.h"

#include <nlohmann/json.hpp>

#include "game/save/save_codec.h"

const char* SaveMemberName(SaveMember member) {
  switch (member) {
    case SaveMember::StatsID: return "PlayerStats.ID";
    case SaveMember::TotalPlayTime: return "PlayerStats.TotalPlayTime";
    case SaveMember::SaveVersion: return "PlayerStats.saveVersion";
    case SaveMember::GameVersion: return "PlayerStats.GameVersion";
    case SaveMember::PlayedToday: return "PlayerStats.playedToday";
    case SaveMember::Money: return "Money";
    case SaveMember::Level: return "Level";
    case SaveMember::FireRateLevel: return "FireRateLevel";
    case SaveMember::DamageLevel: return "DamageLevel";
    case SaveMember::Deposits: return "UnlockableDepositedAmount";
    case SaveMember::Upgrades: return "Upgrades";
    case SaveMember::Biome: return "Biome";
    case SaveMember::OfflineEarningsBonus: return "OfflineEarningsBonus";
    case SaveMember::StartWoodBonus: return "StartWoodBonus";
    case SaveMember::LastSaveDate: return "LastSaveDate";
    case SaveMember::LastLogInDate: return "LastLogInDate";
    case SaveMember::LogInStreak: return "LogInStreak";
  }
  // Reached only by a value outside the enum, as each listed member returns above.
  return "?";
}

// Encodes the whole record and parses it back, so the text shown is what the encoder writes for
// that member, at the cost of a full encode per call. A dotted name is a path: "PlayerStats.ID"
// looks up "PlayerStats" and then "ID" inside it.
std::string SaveMemberText(SaveMember member, const PlayerSaveData& data) {
  const auto whole = nlohmann::json::parse(SaveDataToJson(data));
  const std::string name = SaveMemberName(member);
  const auto dot = name.find('.');
  // at() throws for a key that is not there, so the names above must match the encoder's keys
  // exactly.
  const auto& value = dot == std::string::npos ? whole.at(name) : whole.at(name.substr(0, dot)).at(name.substr(dot + 1));
  return value.dump();
}

bool IsProgressMember(SaveMember member) {
  switch (member) {
    case SaveMember::StatsID:
    case SaveMember::Money:
    case SaveMember::Level:
    case SaveMember::FireRateLevel:
    case SaveMember::DamageLevel:
    case SaveMember::Deposits:
    case SaveMember::Upgrades:
    case SaveMember::Biome:
    case SaveMember::OfflineEarningsBonus:
    case SaveMember::StartWoodBonus: return true;
    // Play time, versions, the log-in fields and the save date end here, and so does a new member
    // until it is listed above.
    default: return false;
  }
}

void MendSaveMember(SaveMember member, const PlayerSaveData& from, PlayerSaveData& to) {
  auto& s = to.PlayerStats;
  const auto& f = from.PlayerStats;
  switch (member) {
    case SaveMember::StatsID: s.ID = f.ID; break;
    case SaveMember::TotalPlayTime: s.TotalPlayTime = f.TotalPlayTime; break;
    case SaveMember::SaveVersion: s.saveVersion = f.saveVersion; break;
    case SaveMember::GameVersion: s.GameVersion = f.GameVersion; break;
    case SaveMember::PlayedToday: s.playedToday = f.playedToday; break;
    case SaveMember::Money: to.Money = from.Money; break;
    case SaveMember::Level: to.Level = from.Level; break;
    case SaveMember::FireRateLevel: to.FireRateLevel = from.FireRateLevel; break;
    case SaveMember::DamageLevel: to.DamageLevel = from.DamageLevel; break;
    // insert leaves a key that is already there alone. With ID_3 at 40 in `to`, and ID_3 at 25 and
    // ID_5 at 10 in `from`, the result is ID_3 at 40 and ID_5 at 10.
    case SaveMember::Deposits: to.UnlockableDepositedAmount.insert(from.UnlockableDepositedAmount.begin(),
                                                                   from.UnlockableDepositedAmount.end());
      break;
    // An upgrade is kept or taken whole: its level and its deposit are not mixed from two records.
    case SaveMember::Upgrades: to.Upgrades.insert(from.Upgrades.begin(), from.Upgrades.end()); break;
    case SaveMember::Biome: to.Biome = from.Biome; break;
    case SaveMember::OfflineEarningsBonus: to.OfflineEarningsBonus = from.OfflineEarningsBonus; break;
    case SaveMember::StartWoodBonus: to.StartWoodBonus = from.StartWoodBonus; break;
    case SaveMember::LastSaveDate: to.LastSaveDate = from.LastSaveDate; break;
    case SaveMember::LastLogInDate: to.LastLogInDate = from.LastLogInDate; break;
    case SaveMember::LogInStreak: to.LogInStreak = from.LogInStreak; break;
  }
}
