#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/save/date_time.h"
#include "game/save/save_types.h"
#include "game/save/save_writer.h"

struct LoadedSave;

// The one place through which the game reads and changes the player's progress. The record is
// read from "<data folder>/_1.xifer" on the first load of a run and lives in memory after
// that; change operations mark it, and the file is written only at the game's save points.
// Main thread only.
class PlayerSave {
 public:
  // A cloud operation; the hooks below complete at once, so every task is done when returned.
  struct CloudTask {
    bool completed = true;
  };

  static constexpr float SAVE_VERSION = 1.0f;
  static inline const std::string PLAYER_SAVE_NAME = "1";
  // "<data folder>/_1.xifer", fixed on first use; empty (no file access) when there is no data folder.
  static std::string PLAYER_SAVE_PATH;

  static PlayerSaveData saveData;
  static bool isFirstPlay;
  static bool saveAlreadyLoaded;
  static bool thereIsChanges;
  static DateTime lastSave;
  static std::function<void()> onLoadAction;

  // Set by the game flow: whether the sign-in status is Success. Unset reads as not signed in.
  static std::function<bool()> isSignedInToCloud;

  // Loading and saving.
  static void StarterLoad(std::function<void()> pOnLoadAction);
  static void LoadLocalSave();
  static void DefaultSave();
  // Before the first load nothing is written (the all-zero record would replace the progress).
  // While the save file cannot be read, nothing is written over it: each save point reads it
  // again, and once it reads, its record replaces the one played from memory.
  static void SaveGame(bool forceSave);
  // A save at a point where the game may end (quit, focus loss); nothing before the first load.
  static void SaveOnQuit();
  // Saves that could not be written in this run, and the errno of the last of them.
  static int FailedWrites() { return failedWrites_; }
  static int LastWriteError() { return lastWriteError_; }
  static std::string EncryptDecrypt(const std::string& pJsonString, bool isEncrypting);
  static void CheckSaveVersion(const std::function<void()>& onUpgradeSaveEvent);
  static void UpgradeSave() {}
  static CloudTask LoadCloudSave() { return {}; }
  static CloudTask BinaryCloudSave() { return {}; }

  // Money, level and upgrade levels.
  static int GetMoney() { return saveData.Money; }
  static void AddMoney(int pMoneyAmount);
  static void RemoveMoney(int pMoneyAmount);
  static int GetLevel() { return saveData.Level; }
  static void NextLevel();
  static int GetFireRateLevel() { return saveData.FireRateLevel; }
  static void NextFireRateLevel();
  static int GetDamageLevel() { return saveData.DamageLevel; }
  static void NextDamageLevel();

  // Bonus signs.
  static int GetUpgradeLevel(BonusType pUpgradeType);
  static int GetAlreadyDeposited(BonusType pUpgradeType);
  static void Deposit(BonusType pUpgradeType, int pAmount);
  static int LevelUpUpgrade(BonusType pUpgradeType);

  // Island items, biome and bonuses.
  static void Deposit(ID pID, int pAmount);
  static int GetUnlockableAlreadyDeposited(ID pID);
  static BiomeType GetCurrentBiome() { return static_cast<BiomeType>(saveData.Biome); }
  static void NextBiome();
  static void IncreaseOfflineEarnings(int pAmount);
  static int GetOfflineEarningsBonus() { return saveData.OfflineEarningsBonus; }
  static void IncreaseStartWoodBonus(int pAmount);
  static int GetStartWoodBonus() { return saveData.StartWoodBonus; }
  static DateTime GetLastSaveDate() { return saveData.LastSaveDate; }

  // Play time, identity and calendar.
  static void AddPlayTime(float pSeconds);
  static void AddTimeToTotalPlayTime(float pTime);
  static void SetTotalPlayTime(float pNewTotalTime);
  static float GetTotalPlayTime() { return saveData.PlayerStats.TotalPlayTime; }
  static std::string GetID() { return saveData.PlayerStats.ID; }
  static bool IsFirstPlay() { return isFirstPlay; }
  static int GetGameVersion() { return saveData.PlayerStats.GameVersion; }
  static void SetGameVersion(int pVersion);
  static void SetPlayedToday();
  static bool HavePlayedToday() { return saveData.PlayerStats.playedToday; }
  static void SetLastLogIn(DateTime pTime);
  static DateTime GetLastLogIn() { return saveData.LastLogInDate; }
  static void IncreaseLogInStreak() { ++saveData.LogInStreak; }
  static void ResetLogInStreak() { saveData.LogInStreak = 1; }
  static int GetLogInStreak() { return saveData.LogInStreak; }

  // The local time now, from the current engine's wall clock (the system clock without one).
  static DateTime Now();

  // Makes, at a level's build, the map entries that first deposits on its signs take, so that a
  // deposit in a frame of play allocates nothing.
  static void KeepRoomForDeposits();

  // Tests only: back to the state before the first load of a run (all zero, nothing loaded,
  // the save path recomputed from the current data folder on next use).
  static void ResetForTests();

 private:
  static const std::string& SavePath();
  static bool RetryBlockedRead();
  static void Adopt(LoadedSave& loaded);
  static void KeepText(const std::string& text);

  static std::vector<std::map<ID, int>::node_type> spareDeposits_;
  static std::vector<std::map<BonusType, UpgradeData>::node_type> spareUpgrades_;
  static std::string lastGoodText_;  // the text of the newest good file: the next save's backup
  static SaveWriter writer_;
  static bool hasRecord_;            // saveData was loaded or made by DefaultSave
  // Progress fell back to defaults on load: no save of this run may become the backup.
  static bool progressDefaulted_;
  static int readBlocked_;  // errno of the save file that could not be read; 0 when it could
  static int failedWrites_, lastWriteError_;
};
