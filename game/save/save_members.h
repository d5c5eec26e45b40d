#pragma once
#include <string>
#include <vector>

#include "game/save/save_types.h"

// The record's members, named as the file names them: the unit in which a damaged save is mended.
enum class SaveMember {
  StatsID,
  TotalPlayTime,
  SaveVersion,
  GameVersion,
  PlayedToday,
  Money,
  Level,
  FireRateLevel,
  DamageLevel,
  Deposits,
  Upgrades,
  Biome,
  OfflineEarningsBonus,
  StartWoodBonus,
  LastSaveDate,
  LastLogInDate,
  LogInStreak,
};

// "PlayerStats.ID", "Money", "UnlockableDepositedAmount", ...
const char* SaveMemberName(SaveMember member);
// The member's value as the file writes it (JSON), for log lines.
std::string SaveMemberText(SaveMember member, const PlayerSaveData& data);
// What the player earned or is known by: a save that had to default one of these has lost progress.
bool IsProgressMember(SaveMember member);
// Takes `from`'s value into `to`. A map keeps `to`'s entries and gains those of `from` it lacks:
// the entries that were read are newer than the backup's.
void MendSaveMember(SaveMember member, const PlayerSaveData& from, PlayerSaveData& to);

// A member the decoder could not read (missing, of the wrong type, a map entry it had to drop):
// it holds its default until mended.
struct MemberFault {
  SaveMember member;
  std::string why;  // "is missing", "is not a whole number", ...
};

// What decoding a record had to do beyond reading it.
struct SaveDecodeReport {
  std::vector<MemberFault> faults;
  std::vector<std::string> repairs;  // one sentence per member brought into its valid range
  bool Faulted(SaveMember member) const {
    for (const auto& f : faults)
      if (f.member == member) return true;
    return false;
  }
  bool clean() const { return faults.empty() && repairs.empty(); }
};
