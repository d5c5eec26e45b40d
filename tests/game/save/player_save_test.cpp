/*
 * Drives the PlayerSave store through whole application runs: load, change, write, then reset the
 * static state and load again from the same folder. The record in memory, the change flag and the
 * file on disk are checked separately, since an operation may touch one without the others.
 * StarterLoad has to come first in a run; until then the record is all zero and writes are
 * refused. The fixture's clock is moved by hand, which makes save dates and cloud-save timing
 * exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

// Adds two views the tests need: the file decoded independently of the store's memory, and a
// restart that drops that memory but leaves the file alone.
class Store : public SaveTest {
 protected:
  // The record the file on disk holds now.
  PlayerSaveData OnDisk() const {
    // A file that does not decode fails the test but still returns a default record, so the caller
    // carries on and reports its own comparison too.
    auto s = DecodeSaveFile(Read(SavePath()), DataBetweenScene::Msg(), DateTime());
    EXPECT_TRUE(s) << "the save file does not decode";
    return s.value_or(PlayerSaveData());
  }
  // A new application run over the same data folder.
  void NewRun() { PlayerSave::ResetForTests(); }
};

// Level 0 tells this state from a new save, which starts at level 1.
TEST_F(Store, BeforeTheFirstLoadTheRecordIsAllZero) {
  EXPECT_EQ(PlayerSave::saveData, PlayerSaveData());
  EXPECT_EQ(PlayerSave::GetLevel(), 0);
  EXPECT_EQ(PlayerSave::GetID(), "");
}

TEST_F(Store, FreshInstallStartsADefaultSaveAndWritesItAtOnce) {
  int loaded = 0;
  PlayerSave::StarterLoad([&] {
    ++loaded;
    EXPECT_TRUE(Exists(SavePath()));  // written before the callback runs
  });
  // Checked right after the call, so the callback must have run before StarterLoad returned, and
  // just once.
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(PlayerSave::IsFirstPlay());
  EXPECT_EQ(PlayerSave::GetLevel(), 1);
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(PlayerSave::GetFireRateLevel(), 1);
  EXPECT_EQ(PlayerSave::GetDamageLevel(), 1);
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Hills);
  EXPECT_EQ(PlayerSave::GetGameVersion(), -1);
  EXPECT_EQ(PlayerSave::saveData.PlayerStats.saveVersion, 1.0f);
  EXPECT_TRUE(PlayerSave::saveData.UnlockableDepositedAmount.empty());
  EXPECT_TRUE(PlayerSave::saveData.Upgrades.empty());
  EXPECT_EQ(PlayerSave::GetLastLogIn(), DateTime());
  EXPECT_EQ(PlayerSave::GetLastSaveDate(), PinnedNow());
  // The ID is generated, so its shape is checked and not its value: lower-case hexadecimal in
  // groups of 8, 4, 4, 4 and 12.
  EXPECT_TRUE(
      std::regex_match(PlayerSave::GetID(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << PlayerSave::GetID();
  // Compares the whole record, so a member left out of the written file would be noticed if its
  // default differs from the zero value.
  EXPECT_EQ(OnDisk(), PlayerSave::saveData);

  // The file written above is what makes the second run no longer a first play.
  NewRun();
  PlayerSave::StarterLoad(nullptr);
  EXPECT_FALSE(PlayerSave::IsFirstPlay());
}

// Gives the members values unlike their defaults, so one lost on the way to disk or back cannot
// pass unnoticed.
TEST_F(Store, EveryMemberSurvivesASaveAndTheNextRun) {
  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(120);
  PlayerSave::NextLevel();
  PlayerSave::NextFireRateLevel();
  PlayerSave::NextDamageLevel();
  PlayerSave::NextDamageLevel();
  PlayerSave::Deposit(ID::ID_4, 10);
  PlayerSave::Deposit(ID::ID_100, 3);
  PlayerSave::Deposit(BonusType::OfflineEarnings, 7);
  PlayerSave::LevelUpUpgrade(BonusType::BonusWood);
  PlayerSave::IncreaseOfflineEarnings(25);
  PlayerSave::IncreaseStartWoodBonus(4);
  // The new biome empties the item deposits, so those for ID_4 and ID_100 are gone and the later
  // one for ID_2 is the sole entry saved.
  PlayerSave::NextBiome();
  PlayerSave::Deposit(ID::ID_2, 6);
  PlayerSave::IncreaseLogInStreak();
  PlayerSave::IncreaseLogInStreak();
  PlayerSave::SetTotalPlayTime(61.25f);
  PlayerSave::SetPlayedToday();
  Advance(3.5);
  // Most calls above just change memory. This one writes the file, and has to come last so that
  // the file holds them all and carries the advanced time.
  PlayerSave::SetGameVersion(12);
  // A copy, because NewRun resets the static record it is compared with later.
  const PlayerSaveData saved = PlayerSave::saveData;
  // The pinned noon plus 3.5 seconds; the half second is 5000000 ten-millionths.
  const DateTime savedAt = *DateTime::FromParts(2024, 3, 5, 12, 0, 3, 5000000, DateTimeKind::Local);
  EXPECT_EQ(saved.LastSaveDate, savedAt);

  NewRun();
  PlayerSave::StarterLoad(nullptr);
  EXPECT_EQ(PlayerSave::saveData, saved);
  EXPECT_EQ(PlayerSave::GetLastSaveDate(), savedAt);
  EXPECT_EQ(PlayerSave::GetLastSaveDate().kind(), DateTimeKind::Local);
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Desert);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_2), 6);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_4), 0);
}

TEST_F(Store, ASceneReloadUsesTheRecordInMemoryAndReadsNoFile) {
  std::vector<std::string> calls;
  PlayerSave::StarterLoad([&] { calls.push_back("first"); });
  PlayerSave::AddMoney(5);
  const PlayerSaveData inMemory = PlayerSave::saveData;
  // With the file gone, a reload that went to disk could not bring back the added money.
  ASSERT_TRUE(engine::platform::RemoveFile(SavePath()));

  PlayerSave::StarterLoad([&] { calls.push_back("reload"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "reload"}));
  EXPECT_EQ(PlayerSave::saveData, inMemory);
  EXPECT_FALSE(Exists(SavePath()));  // nothing written either

  // Text that cannot be decoded would replace or reset the record if it were read, and a write
  // would replace the text; both stay as they are.
  Write(SavePath(), "not even hex");
  PlayerSave::StarterLoad(nullptr);
  EXPECT_EQ(PlayerSave::saveData, inMemory);
  EXPECT_EQ(Read(SavePath()), "not even hex");
}

// Which operations set the change flag and which write the file, from the store's tables.
TEST_F(Store, OperationsMarkAndSaveExactlyAsTheirTablesSay) {
  // The columns are independent. NextBiome and the two streak operations do neither, so their
  // change reaches the disk with some later write; SetGameVersion does both.
  struct Case {
    const char* name;
    std::function<void()> op;
    bool marks, saves;
  } cases[] = {
      {"AddMoney", [] { PlayerSave::AddMoney(3); }, true, false},
      {"RemoveMoney", [] { PlayerSave::RemoveMoney(3); }, true, false},
      {"NextLevel", [] { PlayerSave::NextLevel(); }, true, false},
      {"NextFireRateLevel", [] { PlayerSave::NextFireRateLevel(); }, true, false},
      {"NextDamageLevel", [] { PlayerSave::NextDamageLevel(); }, true, false},
      {"Deposit(BonusType)", [] { PlayerSave::Deposit(BonusType::BonusWood, 2); }, true, false},
      {"LevelUpUpgrade", [] { PlayerSave::LevelUpUpgrade(BonusType::BonusWood); }, true, false},
      {"Deposit(ID)", [] { PlayerSave::Deposit(ID::ID_9, 2); }, true, false},
      {"NextBiome", [] { PlayerSave::NextBiome(); }, false, false},
      {"IncreaseOfflineEarnings", [] { PlayerSave::IncreaseOfflineEarnings(1); }, true, false},
      {"IncreaseStartWoodBonus", [] { PlayerSave::IncreaseStartWoodBonus(1); }, true, false},
      {"AddPlayTime", [] { PlayerSave::AddPlayTime(2.5f); }, false, true},
      {"AddTimeToTotalPlayTime", [] { PlayerSave::AddTimeToTotalPlayTime(1.0f); }, true, false},
      {"SetTotalPlayTime", [] { PlayerSave::SetTotalPlayTime(9.0f); }, true, false},
      {"SetGameVersion", [] { PlayerSave::SetGameVersion(3); }, true, true},
      {"SetPlayedToday", [] { PlayerSave::SetPlayedToday(); }, false, true},
      {"SetLastLogIn", [] { PlayerSave::SetLastLogIn(PlayerSave::Now()); }, false, true},
      {"IncreaseLogInStreak", [] { PlayerSave::IncreaseLogInStreak(); }, false, false},
      {"ResetLogInStreak", [] { PlayerSave::ResetLogInStreak(); }, false, false},
  };
  PlayerSave::StarterLoad(nullptr);
  for (const auto& c : cases) {
    // Cleared for each row, as a flag left set by the row before would hide an operation that does
    // not set it.
    PlayerSave::thereIsChanges = false;
    Advance(1.0);  // any write now stamps a new save date
    const std::string before = Read(SavePath());
    c.op();
    EXPECT_EQ(PlayerSave::thereIsChanges, c.marks) << c.name;
    EXPECT_EQ(Read(SavePath()) != before, c.saves) << c.name;
    // A write stores the whole record, including what earlier rows changed in memory alone.
    if (c.saves) {
      EXPECT_EQ(OnDisk(), PlayerSave::saveData) << c.name;
    }
  }
}

TEST_F(Store, BonusSignEntriesAreCreatedAndUpdatedByCopy) {
  PlayerSave::StarterLoad(nullptr);
  // Reading a sign that has no entry gives zero for both values.
  EXPECT_EQ(PlayerSave::GetUpgradeLevel(BonusType::BonusWood), 0);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 0);
  PlayerSave::Deposit(BonusType::BonusWood, 5);
  EXPECT_EQ(PlayerSave::GetUpgradeLevel(BonusType::BonusWood), 0);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 5);
  PlayerSave::Deposit(BonusType::BonusWood, 4);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 9);
  // Levelling up uses up the deposit: 5 + 4 = 9 goes back to 0 as the level becomes 1. The next
  // level-up needs no deposit at all, since the store compares it with no price.
  EXPECT_EQ(PlayerSave::LevelUpUpgrade(BonusType::BonusWood), 1);
  EXPECT_EQ(PlayerSave::GetUpgradeLevel(BonusType::BonusWood), 1);
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::BonusWood), 0);
  EXPECT_EQ(PlayerSave::LevelUpUpgrade(BonusType::BonusWood), 2);

  EXPECT_EQ(PlayerSave::LevelUpUpgrade(BonusType::OfflineEarnings), 1);  // no entry before
  EXPECT_EQ(PlayerSave::GetAlreadyDeposited(BonusType::OfflineEarnings), 0);
  // One entry for each sign, however often it was updated.
  EXPECT_EQ(PlayerSave::saveData.Upgrades.size(), 2u);
}

TEST_F(Store, ItemDepositsAddUpAndANewBiomeEmptiesThem) {
  PlayerSave::StarterLoad(nullptr);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_4), 0);
  PlayerSave::Deposit(ID::ID_4, 10);
  PlayerSave::Deposit(ID::ID_4, 10);
  // A negative amount is stored as given, even for an item with no entry yet.
  PlayerSave::Deposit(ID::ID_5, -3);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_4), 20);
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_5), -3);
  PlayerSave::NextBiome();
  EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_4), 0);
  EXPECT_TRUE(PlayerSave::saveData.UnlockableDepositedAmount.empty());
  EXPECT_EQ(PlayerSave::GetCurrentBiome(), BiomeType::Desert);
}

TEST_F(Store, NoOperationChecksRanges) {
  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(20);
  PlayerSave::RemoveMoney(50);
  // The balance may go below zero: 20 - 50 = -30. Callers have to check the price before they take
  // money.
  EXPECT_EQ(PlayerSave::GetMoney(), -30);
  PlayerSave::ResetLogInStreak();
  // A reset streak counts the current day, so it restarts at 1 and not at 0.
  EXPECT_EQ(PlayerSave::GetLogInStreak(), 1);
  for (int i = 0; i < 5; ++i) PlayerSave::NextBiome();
  // Five steps from 0 give 5, with no wrap or upper limit; the cast allows comparison with a plain
  // number.
  EXPECT_EQ(static_cast<int>(PlayerSave::GetCurrentBiome()), 5);
}

TEST_F(Store, LogInIsStoredAsTheDayAtTenAndWritten) {
  PlayerSave::StarterLoad(nullptr);
  const std::string before = Read(SavePath());
  PlayerSave::SetLastLogIn(*DateTime::FromParts(2024, 3, 5, 23, 59, 30, 1234, DateTimeKind::Local));
  const DateTime stored = PlayerSave::GetLastLogIn();
  // Only the calendar day is kept; 23:59:30 and its fraction become 10:00:00. Without a kind the
  // text carries no offset, so reading it in another zone cannot shift the day.
  EXPECT_EQ(stored, *DateTime::FromParts(2024, 3, 5, 10, 0, 0));
  EXPECT_EQ(stored.kind(), DateTimeKind::Unspecified);
  EXPECT_NE(Read(SavePath()), before);
  EXPECT_EQ(OnDisk().LastLogInDate, stored);
  EXPECT_NE(SaveDataToJson(OnDisk()).find("\"LastLogInDate\":\"2024-03-05T10:00:00\""), std::string::npos);
}

TEST_F(Store, VersionCheckAndScramblingHooks) {
  int upgraded = 0;
  // The callback runs at once, and the next line shows that a null one is accepted.
  PlayerSave::CheckSaveVersion([&] { ++upgraded; });
  PlayerSave::CheckSaveVersion(nullptr);
  EXPECT_EQ(upgraded, 1);
  PlayerSave::UpgradeSave();
  EXPECT_TRUE(PlayerSave::LoadCloudSave().completed);

  const std::string json = "{\"Level\":4}";
  const std::string hex = PlayerSave::EncryptDecrypt(json, true);
  // Each byte becomes two hexadecimal digits, so these 11 characters give 22.
  EXPECT_EQ(hex.size(), 2 * json.size());
  EXPECT_EQ(PlayerSave::EncryptDecrypt(hex, false), json);
  // X and Y are not hexadecimal digits, and one bad pair makes the whole result empty instead of a
  // partly decoded text.
  EXPECT_EQ(PlayerSave::EncryptDecrypt("XY" + hex, false), "");
}

TEST_F(Store, SignedInLoadStampsTheCloudLoadAndStillContinues) {
  PlayerSave::isSignedInToCloud = [] { return true; };
  int loaded = 0;
  PlayerSave::StarterLoad([&] { ++loaded; });
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(PlayerSave::lastSave, PinnedNow());
  EXPECT_TRUE(Exists(SavePath()));

  // A cloud save starts when forced, or with changes once the minutes part of the time since
  // the cloud load is above zero (the hour itself does not count).
  struct Step {
    double advance;
    bool force, clearsFlag;
  } steps[] = {{30, false, false}, {31, false, true}, {3540, false, false},
               {30, false, false}, {0, true, true},   {60, false, true}};
  for (const auto& s : steps) {
    Advance(s.advance);
    // Set again for each step, since a step that started a cloud save has cleared it.
    PlayerSave::thereIsChanges = true;
    PlayerSave::SaveGame(s.force);
    EXPECT_EQ(PlayerSave::thereIsChanges, !s.clearsFlag) << s.advance;
  }
  PlayerSave::isSignedInToCloud = nullptr;
  PlayerSave::thereIsChanges = true;
  PlayerSave::SaveGame(true);
  EXPECT_TRUE(PlayerSave::thereIsChanges);  // no account, no cloud save
}

TEST_F(Store, ASaveBeforeTheFirstLoadWritesNothing) {
  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(80);
  // Not forced and with no account, the call still writes the local file, which is what the later
  // load reads.
  PlayerSave::SaveGame(false);
  const std::string progress = Read(SavePath());

  NewRun();
  engine::LogCapture log;
  PlayerSave::AddPlayTime(3.0f);  // a misordered caller: the record is still all zero
  EXPECT_EQ(Read(SavePath()), progress);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "before the save was loaded"));
  // The refused write does not block the run: a proper load afterwards still finds the earlier
  // money.
  PlayerSave::StarterLoad(nullptr);
  EXPECT_EQ(PlayerSave::GetMoney(), 80);
}

TEST_F(Store, AMissingDataFolderIsCreated) {
  // Two levels are missing, so creating just the last folder would not be enough.
  engine_.app.dataPath = dir_ + "/not/yet";
  PlayerSave::StarterLoad(nullptr);
  EXPECT_TRUE(Exists(dir_ + "/not/yet/_1.xifer"));
}

TEST_F(Store, WithoutADataFolderProgressStaysInMemory) {
  engine_.app.dataPath.clear();
  engine::LogCapture log;
  int loaded = 0;
  PlayerSave::StarterLoad([&] { ++loaded; });
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(PlayerSave::GetLevel(), 1);
  // This operation normally writes; here it logs an error and the run goes on.
  PlayerSave::AddPlayTime(1.0f);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no data folder"));
  // A file name joined to the cleared path would land in the root folder, so that place is
  // checked.
  EXPECT_FALSE(Exists("/_1.xifer"));
}

}  // namespace
