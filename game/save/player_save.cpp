/*
 * Keeps the player's record in static memory, loads it once per run and writes it at save points.
 * StarterLoad reads the file or makes a default record, then runs the load callback; from then on
 * the game changes saveData, and SaveGame stamps the date and hands the record to writer_.
 * hasRecord_ blocks writing before a record exists, and readBlocked_ blocks writing over a file
 * that could not be read. lastGoodText_ carries the text of the last good file into the next
 * write, and progressDefaulted_ keeps the text of a run that fell back to defaults out of it.
 */
#include "game/save/player_save.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/platform/files.h"
#include "game/save/data_between_scene.h"
#include "game/save/guid.h"
#include "game/save/save_codec.h"
#include "game/save/save_files.h"

std::string PlayerSave::PLAYER_SAVE_PATH;
PlayerSaveData PlayerSave::saveData;
bool PlayerSave::isFirstPlay = false;
bool PlayerSave::saveAlreadyLoaded = false;
bool PlayerSave::thereIsChanges = false;
DateTime PlayerSave::lastSave;
std::function<void()> PlayerSave::onLoadAction;
std::function<bool()> PlayerSave::isSignedInToCloud;
std::string PlayerSave::lastGoodText_;
SaveWriter PlayerSave::writer_;
std::vector<std::map<ID, int>::node_type> PlayerSave::spareDeposits_;
std::vector<std::map<BonusType, UpgradeData>::node_type> PlayerSave::spareUpgrades_;

namespace {

// Spare nodes up to one for each key the map does not hold yet.
template <typename Map>
void TopUp(const Map& map, std::vector<typename Map::node_type>& spares, std::size_t keys) {
  // The test keeps the unsigned subtraction from wrapping once the map holds as many entries as
  // there are keys. With 10 keys, 4 entries and 2 spares, 6 are wanted and 4 get made.
  const std::size_t wanted = keys > map.size() ? keys - map.size() : 0;
  if (spares.size() >= wanted) return;
  spares.reserve(wanted);
  // A node handle can only be had by extracting it from a map, so a temporary one is filled with
  // placeholder keys that Insert overwrites later.
  Map made;
  // The keys must differ: a repeated one would add no node, and the size this loop waits for would
  // not grow.
  for (std::size_t i = 0; spares.size() + made.size() < wanted; ++i)
    made.emplace(static_cast<typename Map::key_type>(i), typename Map::mapped_type{});
  while (!made.empty()) spares.push_back(made.extract(made.begin()));
}

// Adds an entry from a spare node, or by allocating when none is left. The key must not be in the
// map yet, or the new value is dropped; both Deposit methods look it up first.
template <typename Map>
void Insert(Map& map, std::vector<typename Map::node_type>& spares, typename Map::key_type key,
            typename Map::mapped_type value) {
  if (spares.empty()) {
    map.emplace(key, value);
    return;
  }
  typename Map::node_type node = std::move(spares.back());
  spares.pop_back();
  // A key can be changed only while its node is outside a map, so this comes before the insert.
  node.key() = key;
  node.mapped() = value;
  map.insert(std::move(node));
}

}  // namespace

void PlayerSave::KeepRoomForDeposits() {
  TopUp(saveData.UnlockableDepositedAmount, spareDeposits_, static_cast<std::size_t>(ID_COUNT));
  TopUp(saveData.Upgrades, spareUpgrades_, 2);  // BonusWood, OfflineEarnings
}
bool PlayerSave::hasRecord_ = false;
bool PlayerSave::progressDefaulted_ = false;
int PlayerSave::readBlocked_ = 0;
int PlayerSave::failedWrites_ = 0;
int PlayerSave::lastWriteError_ = 0;

namespace {

bool g_warnedNoFolder = false;

bool SignedIn() { return PlayerSave::isSignedInToCloud && PlayerSave::isSignedInToCloud(); }

// The player reads it on screen once per cause; the log already has the details.
void Notice(const std::string& key, const std::string& text) {
  // Without a current engine there is no screen to post to, and the notice is dropped.
  if (engine::Engine* e = engine::Engine::Current()) e->notices.Post(key, text);
}

}  // namespace

const std::string& PlayerSave::SavePath() {
  // An empty path also means "not settled yet", so a data folder that is set later is still picked
  // up. Once filled in, the path stays even if the engine's folder changes.
  if (PLAYER_SAVE_PATH.empty()) {
    engine::Engine* e = engine::Engine::Current();
    if (e && !e->app.dataPath.empty()) {
      PLAYER_SAVE_PATH = e->app.dataPath + "/_" + PLAYER_SAVE_NAME + ".xifer";
      engine::platform::CreateDirectories(e->app.dataPath);
    } else if (!g_warnedNoFolder) {
      g_warnedNoFolder = true;
      engine::Log::Error("PlayerSave: no data folder is set; progress is kept in memory only");
    }
  }
  return PLAYER_SAVE_PATH;
}

DateTime PlayerSave::Now() {
  engine::Engine* e = engine::Engine::Current();
  return DateTime::LocalFromTimePoint(e ? e->clock.Now() : std::chrono::system_clock::now());
}

void PlayerSave::StarterLoad(std::function<void()> pOnLoadAction) {
  // A later call runs its own callback at once; it neither reads the file again nor replaces
  // onLoadAction.
  if (saveAlreadyLoaded) {
    if (pOnLoadAction) pOnLoadAction();
    return;
  }
  // Set before loading, so that a call made from inside the callback takes the short way above and
  // does not load a second time.
  saveAlreadyLoaded = true;
  if (pOnLoadAction) onLoadAction = std::move(pOnLoadAction);
  isFirstPlay = false;
  LoadLocalSave();

  if (SignedIn()) {
    LoadCloudSave();  // completes at once
    lastSave = Now();
    // A first play is written at once, so the new player's generated ID is on file before the
    // callback runs.
    if (isFirstPlay) SaveGame(false);
    // Loading goes on once the cloud load is done, as it does without an account.
    if (onLoadAction) onLoadAction();
    return;
  }
  if (isFirstPlay) SaveGame(false);
  if (onLoadAction) onLoadAction();
}

void PlayerSave::LoadLocalSave() {
  const std::string& path = SavePath();
  if (path.empty()) {
    DefaultSave();
    return;
  }
  LoadedSave loaded = LoadSaveWithRecovery(path, DataBetweenScene::Msg(), Now());
  // Kept whatever record is used next: play may go on from defaults, but SaveGame must know that
  // the file on disk was not read.
  readBlocked_ = loaded.readError;
  if (readBlocked_ != 0)
    Notice("save.read." + engine::platform::ErrorName(readBlocked_),
           "Your progress cannot be read just now. The game goes on and tries again at the next save.");
  if (loaded.source == LoadedSave::Source::None) {
    DefaultSave();
    return;
  }
  Adopt(loaded);
}

void PlayerSave::KeepText(const std::string& text) {
  // Sized like the writer's own buffer, so that copying each save's text allocates nothing.
  if (lastGoodText_.capacity() < text.capacity()) lastGoodText_.reserve(text.capacity());
  lastGoodText_.assign(text);
}

// Takes over a loaded record by moving its data and text out, so the caller must not use them
// afterwards. The defaulted flag is replaced together with the record it describes.
void PlayerSave::Adopt(LoadedSave& loaded) {
  saveData = std::move(loaded.data);
  lastGoodText_ = std::move(loaded.text);
  progressDefaulted_ = loaded.progressDefaulted;
  hasRecord_ = true;
}

// Returns true when the file no longer blocks writing. Unless the main file itself supplied the
// record, the one in memory stays and is what gets written.
bool PlayerSave::RetryBlockedRead() {
  // The old error is kept because the notice was posted under its name, and the next read
  // overwrites readBlocked_.
  const int was = readBlocked_;
  LoadedSave loaded = LoadSaveWithRecovery(SavePath(), DataBetweenScene::Msg(), Now());
  readBlocked_ = loaded.readError;
  if (readBlocked_ != 0) return false;
  engine::Engine* e = engine::Engine::Current();
  if (e) e->notices.Forget("save.read." + engine::platform::ErrorName(was));
  if (loaded.source == LoadedSave::Source::Main) {
    engine::Log::Warning("Save file " + SavePath() + " can be read again; its progress replaces the one played from memory");
    Adopt(loaded);
  }
  return true;
}

void PlayerSave::SaveOnQuit() {
  // Quitting before the load is normal, so this test also avoids the error that SaveGame would
  // log.
  if (hasRecord_) SaveGame(false);
}

void PlayerSave::DefaultSave() {
  saveData = MakeDefaultSave(NewGuid(), Now());
  isFirstPlay = true;
  hasRecord_ = true;
}

void PlayerSave::SaveGame(bool forceSave) {
  if (!hasRecord_) {
    // The record is still all zero; writing it would replace the player's progress.
    engine::Log::Error("PlayerSave.SaveGame called before the save was loaded; nothing is written");
    return;
  }
  saveData.LastSaveDate = Now();
  if (SignedIn()) {
    const auto sinceCloudLoad = std::chrono::duration_cast<std::chrono::minutes>(Now() - lastSave).count();
    if (forceSave || (thereIsChanges && sinceCloudLoad % 60 > 0)) {
      // The flag concerns the cloud copy: saving clears it only here, and the local write below
      // does not look at it.
      thereIsChanges = false;
      BinaryCloudSave();  // started, not awaited
    }
  }
  const std::string& path = SavePath();
  if (path.empty()) return;
  // Must come before the write: a successful retry may swap saveData for the file's record, which
  // is then the one written.
  if (readBlocked_ != 0 && !RetryBlockedRead()) {
    engine::Log::Warning("PlayerSave: " + path + " still cannot be read; it is not written over");
    return;
  }
  if (writer_.path() != path) writer_.Open(path);
  // A failed write keeps the last good file; the next save point tries again.
  int error = 0;
  if (writer_.Write(saveData, DataBetweenScene::Msg(), lastGoodText_, &error)) {
    // After a load that fell back to defaults, lastGoodText_ stays as it was loaded, so later
    // saves do not push the older text out of the backup.
    if (!progressDefaulted_) KeepText(writer_.text());
    return;
  }
  ++failedWrites_;
  lastWriteError_ = error;
  // The error's name is part of the key, so a different cause gets its own notice.
  Notice("save.write." + engine::platform::ErrorName(error),
         std::string("Your progress could not be saved (") + std::strerror(error) +
             "). The game tries again at the next save.");
}

std::string PlayerSave::EncryptDecrypt(const std::string& pJsonString, bool isEncrypting) {
  if (isEncrypting) return ScrambleSaveText(pJsonString, DataBetweenScene::Msg());
  // A text that cannot be unscrambled comes back as an empty string, so callers have to test for
  // that.
  return UnscrambleSaveText(pJsonString, DataBetweenScene::Msg()).value_or(std::string());
}

void PlayerSave::CheckSaveVersion(const std::function<void()>& onUpgradeSaveEvent) {
  if (onUpgradeSaveEvent) onUpgradeSaveEvent();
}

void PlayerSave::AddMoney(int pMoneyAmount) {
  saveData.Money = engine::SatAdd(saveData.Money, pMoneyAmount);
  thereIsChanges = true;
}

// The balance is not compared with the amount here; a caller that must not overspend checks
// GetMoney first.
void PlayerSave::RemoveMoney(int pMoneyAmount) {
  saveData.Money = engine::SatSub(saveData.Money, pMoneyAmount);
  thereIsChanges = true;
}

void PlayerSave::NextLevel() {
  saveData.Level = engine::SatAdd(saveData.Level, 1);
  thereIsChanges = true;
}

void PlayerSave::NextFireRateLevel() {
  saveData.FireRateLevel = engine::SatAdd(saveData.FireRateLevel, 1);
  thereIsChanges = true;
}

void PlayerSave::NextDamageLevel() {
  saveData.DamageLevel = engine::SatAdd(saveData.DamageLevel, 1);
  thereIsChanges = true;
}

// Uses find, not the index operator, so asking about an upgrade never bought adds no entry to the
// saved record.
int PlayerSave::GetUpgradeLevel(BonusType pUpgradeType) {
  auto it = saveData.Upgrades.find(pUpgradeType);
  return it == saveData.Upgrades.end() ? 0 : it->second.Level;
}

int PlayerSave::GetAlreadyDeposited(BonusType pUpgradeType) {
  auto it = saveData.Upgrades.find(pUpgradeType);
  return it == saveData.Upgrades.end() ? 0 : it->second.AleradyDeposited;
}

void PlayerSave::Deposit(BonusType pUpgradeType, int pAmount) {
  auto it = saveData.Upgrades.find(pUpgradeType);
  if (it != saveData.Upgrades.end()) {
    UpgradeData updated = it->second;
    updated.AleradyDeposited = engine::SatAdd(updated.AleradyDeposited, pAmount);
    it->second = updated;
  } else {
    Insert(saveData.Upgrades, spareUpgrades_, pUpgradeType, UpgradeData{0, pAmount});
  }
  thereIsChanges = true;
}

// Raises the level and starts its deposits again from zero: level 2 with 150 deposited becomes
// level 3 with 0, and 3 is returned. A missing entry counts as level 0, so it is created at level
// 1.
int PlayerSave::LevelUpUpgrade(BonusType pUpgradeType) {
  thereIsChanges = true;
  auto it = saveData.Upgrades.find(pUpgradeType);
  if (it == saveData.Upgrades.end()) {
    saveData.Upgrades.emplace(pUpgradeType, UpgradeData{1, 0});
    return 1;
  }
  UpgradeData updated = it->second;
  updated.Level = engine::SatAdd(updated.Level, 1);
  updated.AleradyDeposited = 0;
  it->second = updated;
  return updated.Level;
}

void PlayerSave::Deposit(ID pID, int pAmount) {
  auto it = saveData.UnlockableDepositedAmount.find(pID);
  if (it != saveData.UnlockableDepositedAmount.end())
    it->second = engine::SatAdd(it->second, pAmount);
  else
    Insert(saveData.UnlockableDepositedAmount, spareDeposits_, pID, pAmount);
  thereIsChanges = true;
}

int PlayerSave::GetUnlockableAlreadyDeposited(ID pID) {
  auto it = saveData.UnlockableDepositedAmount.find(pID);
  return it == saveData.UnlockableDepositedAmount.end() ? 0 : it->second;
}

void PlayerSave::NextBiome() {
  saveData.Biome = engine::SatAdd(saveData.Biome, 1);
  // Deposits belong to the biome being left. Clearing frees the nodes and does not return them to
  // spareDeposits_, so KeepRoomForDeposits has to run again before first deposits are free of
  // allocation.
  saveData.UnlockableDepositedAmount.clear();
}

void PlayerSave::IncreaseOfflineEarnings(int pAmount) {
  saveData.OfflineEarningsBonus = engine::SatAdd(saveData.OfflineEarningsBonus, pAmount);
  thereIsChanges = true;
}

void PlayerSave::IncreaseStartWoodBonus(int pAmount) {
  saveData.StartWoodBonus = engine::SatAdd(saveData.StartWoodBonus, pAmount);
  thereIsChanges = true;
}

// Saves at once, unlike AddTimeToTotalPlayTime, which only marks the change and leaves the write
// to the next save point.
void PlayerSave::AddPlayTime(float pSeconds) {
  saveData.PlayerStats.TotalPlayTime += pSeconds;
  SaveGame(false);
}

void PlayerSave::AddTimeToTotalPlayTime(float pTime) {
  saveData.PlayerStats.TotalPlayTime += pTime;
  thereIsChanges = true;
}

void PlayerSave::SetTotalPlayTime(float pNewTotalTime) {
  saveData.PlayerStats.TotalPlayTime = pNewTotalTime;
  thereIsChanges = true;
}

void PlayerSave::SetGameVersion(int pVersion) {
  saveData.PlayerStats.GameVersion = pVersion;
  // Marked before saving, because SaveGame reads the flag when it decides on a cloud save.
  thereIsChanges = true;
  SaveGame(false);
}

void PlayerSave::SetPlayedToday() {
  saveData.PlayerStats.playedToday = true;
  SaveGame(false);
}

// Stores the day with a fixed time of 10:00, so logins at 00:05 and 23:40 give the same value and
// consecutive days differ by exactly 24 hours. The result can be dereferenced unchecked because
// the date parts come from a valid DateTime.
void PlayerSave::SetLastLogIn(DateTime pTime) {
  saveData.LastLogInDate =
      *DateTime::FromParts(pTime.Year(), pTime.Month(), pTime.Day(), 10, 0, 0, 0, DateTimeKind::Unspecified);
  SaveGame(false);
}

// A new static that carries state between loads has to be reset here too. The spare nodes can
// stay, since Insert overwrites both their key and their value.
void PlayerSave::ResetForTests() {
  PLAYER_SAVE_PATH.clear();
  saveData = PlayerSaveData();
  isFirstPlay = false;
  saveAlreadyLoaded = false;
  thereIsChanges = false;
  lastSave = DateTime();
  onLoadAction = nullptr;
  isSignedInToCloud = nullptr;
  lastGoodText_.clear();
  writer_ = SaveWriter();
  hasRecord_ = false;
  progressDefaulted_ = false;
  readBlocked_ = 0;
  failedWrites_ = 0;
  lastWriteError_ = 0;
  g_warnedNoFolder = false;
}
