#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "game/save/save_ranges.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

// Two saves of one player: the backup holds level 3, money 40 and 5 wood in item 3; the save holds
// level 4, money 57 and 9. Each case edits the save's JSON (or its backup's) and loads a new run.
class Mending : public SaveTest {
 protected:
  void MakeSaves() {
    PlayerSave::StarterLoad(nullptr);
    PlayerSave::NextLevel();
    PlayerSave::NextLevel();
    PlayerSave::AddMoney(40);
    PlayerSave::Deposit(ID::ID_3, 5);
    PlayerSave::AddPlayTime(1.0f);
    Advance(1);
    PlayerSave::NextLevel();
    PlayerSave::AddMoney(17);
    PlayerSave::Deposit(ID::ID_3, 4);
    PlayerSave::AddPlayTime(1.0f);
    id_ = PlayerSave::GetID();
    ASSERT_EQ(Decoded(BackupPath()).Level, 3);
  }
  std::string Json(const std::string& path) const { return *UnscrambleSaveText(Read(path), DataBetweenScene::Msg()); }
  void WriteJson(const std::string& path, const std::string& json) const {
    Write(path, ScrambleSaveText(json, DataBetweenScene::Msg()));
  }
  PlayerSaveData Decoded(const std::string& path) const {
    return DecodeSaveFile(Read(path), DataBetweenScene::Msg(), DateTime()).value_or(PlayerSaveData());
  }
  void NewRunLoad() {
    PlayerSave::ResetForTests();
    PlayerSave::StarterLoad(nullptr);
  }
  std::string id_;
};

std::string Lines(const engine::LogCapture& log) {
  std::string out;
  for (const auto& e : log.Entries()) out += e.message + "\n";
  return out;
}

// `from` replaced by `to` once; the case fails when `from` is not in the text.
std::function<std::string(std::string)> Swap(std::string from, std::string to) {
  return [from, to](std::string json) {
    const auto at = json.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "no " << from << " in " << json;
    return at == std::string::npos ? json : json.replace(at, from.size(), to);
  };
}

TEST_F(Mending, DamagedAndOddSavesKeepTheirProgressAndSaySo) {
  struct Case {
    const char* name;
    std::function<std::string(std::string)> save;    // edit of the save's JSON
    std::function<std::string(std::string)> backup;  // edit of the backup's, or none
    int level, money, item3;
    const char* logged;  // a log line says this
    bool keptAside;      // the save as it was is kept beside it
  } cases[] = {
      {"renamed member", Swap("\"Level\":4", "\"Mevel\":4"), nullptr, 3, 57, 9,
       "member 'Level' is missing; the backup's value 3 is used", true},
      {"empty object", [](std::string) { return std::string("{}"); }, nullptr, 3, 40, 5,
       "member 'Money' is missing; the backup's value 40 is used", true},
      {"money as a float", Swap("\"Money\":57", "\"Money\":5.0"), nullptr, 4, 40, 9,
       "member 'Money' is not a whole number; the backup's value 40 is used", true},
      {"upgrades null", Swap("\"Upgrades\":{}", "\"Upgrades\":null"), nullptr, 4, 57, 9,
       "member 'Upgrades' is not an object", true},
      {"date with 8 fraction digits", Swap("\",\"LastLogInDate\"", ".12345678\",\"LastLogInDate\""), nullptr, 4, 57, 9,
       "member 'LastSaveDate' is not a date", true},
      {"bad item key", Swap("\"ID_3\":9", "\"ID_3x\":9"), nullptr, 4, 57, 5,
       "member 'UnlockableDepositedAmount' key 'ID_3x' is not an item name", true},
      {"level 0", Swap("\"Level\":4", "\"Level\":0"), nullptr, 1, 57, 9,
       "member 'Level' was 0, below the least 1; set to 1", true},
      {"biome 7", Swap("\"Biome\":0", "\"Biome\":7"), nullptr, 4, 57, 9, "member 'Biome' was 7, above the greatest 3",
       true},
      {"fire rate a million", Swap("\"FireRateLevel\":1", "\"FireRateLevel\":1000000"), nullptr, 4, 57, 9,
       "member 'FireRateLevel' was 1000000, above the greatest 500; set to 500", true},
      {"negative deposit", Swap("\"ID_3\":9", "\"ID_3\":-9"), nullptr, 4, 57, 0,
       "member 'UnlockableDepositedAmount.ID_3' was -9, below the least 0", true},
      {"INT_MAX level", Swap("\"Level\":4", "\"Level\":2147483647"), nullptr, MAX_SAVED_LEVEL, 57, 9,
       "member 'Level' was 2147483647, above the greatest 45", true},
      {"INT_MAX bonus level", Swap("\"Upgrades\":{}", "\"Upgrades\":{\"BonusWood\":{\"Level\":2147483647,\"AleradyDeposited\":4}}"),
       nullptr, 4, 57, 9, "member 'Upgrades.BonusWood.Level' was 2147483647, above the greatest 10000", true},
      {"INT_MAX money is money", Swap("\"Money\":57", "\"Money\":2147483647"), nullptr, 4, INT_MAX, 9, "", false},
      {"money past INT_MAX", Swap("\"Money\":57", "\"Money\":99999999999"), nullptr, 4, INT_MAX, 9,
       "member 'Money' 99999999999 is beyond the whole-number range; set to 2147483647", true},
      {"extra member", Swap("\"Money\":57", "\"Money\":57,\"Pets\":[1]"), nullptr, 4, 57, 9, "", false},
      {"both lack the level", Swap("\"Level\":4", "\"Mevel\":4"), Swap("\"Level\":3", "\"Mevel\":3"), 1, 57, 9,
       "member 'Level' is missing; the default 1 is used", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry.path());
    PlayerSave::ResetForTests();
    MakeSaves();
    WriteJson(SavePath(), c.save(Json(SavePath())));
    if (c.backup) WriteJson(BackupPath(), c.backup(Json(BackupPath())));
    const std::string saveAsItWas = Read(SavePath()), backupAsItWas = Read(BackupPath());
    engine::LogCapture log;
    NewRunLoad();
    EXPECT_EQ(PlayerSave::GetLevel(), c.level);
    EXPECT_EQ(PlayerSave::GetMoney(), c.money);
    EXPECT_EQ(PlayerSave::GetUnlockableAlreadyDeposited(ID::ID_3), c.item3);
    EXPECT_EQ(PlayerSave::GetID(), id_);
    EXPECT_FALSE(PlayerSave::IsFirstPlay());
    if (*c.logged) { EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.logged)) << Lines(log); }
    if (c.keptAside) {
      EXPECT_EQ(Aside(SavePath()), std::vector<std::string>{saveAsItWas});
      EXPECT_TRUE(log.Contains(engine::LogType::Warning, "kept as " + DamagedCopiesOf(SavePath())[0]));
    } else {
      EXPECT_TRUE(Aside(SavePath()).empty());
      EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << Lines(log);
    }
    // Two save points later the backup holds a record with everything of the player's progress.
    PlayerSave::AddPlayTime(1.0f);
    Advance(1);
    PlayerSave::AddPlayTime(1.0f);
    if (c.backup) {
      EXPECT_EQ(Read(BackupPath()), backupAsItWas);  // never replaced by a record that lost progress
    } else {
      EXPECT_GE(Decoded(BackupPath()).Level, std::min(3, c.level));
      EXPECT_EQ(Decoded(BackupPath()).PlayerStats.ID, id_);
    }
    EXPECT_EQ(Decoded(SavePath()), PlayerSave::saveData);
  }
}

// A save that is there but cannot be read is not damage: it stays as it is, the game plays the
// backup from memory, the player is told, and the next save point reads it again.
TEST_F(Mending, AnUnreadableSaveIsLeftAloneAndReadAgainAtTheNextSave) {
  MakeSaves();
  const std::string onDisk = Read(SavePath());
  engine::platform::SimulateReadFailure(SavePath(), EACCES);
  engine::LogCapture log;
  NewRunLoad();
  EXPECT_EQ(PlayerSave::GetLevel(), 3);  // the backup, in memory
  EXPECT_EQ(PlayerSave::GetID(), id_);
  EXPECT_TRUE(engine_.notices.Posted("save.read.EACCES"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be read (Permission denied)"));
  PlayerSave::AddMoney(3);
  PlayerSave::AddPlayTime(1.0f);  // a save point while it still cannot be read
  engine::platform::SimulateReadFailure("", 0);
  EXPECT_EQ(Read(SavePath()), onDisk);
  EXPECT_TRUE(Aside(SavePath()).empty());
  EXPECT_TRUE(Aside(BackupPath()).empty());

  PlayerSave::AddPlayTime(1.0f);  // readable again: its progress is the player's
  EXPECT_EQ(PlayerSave::GetLevel(), 4);
  EXPECT_EQ(PlayerSave::GetMoney(), 57);
  EXPECT_EQ(Decoded(SavePath()).Level, 4);
  EXPECT_FALSE(engine_.notices.Posted("save.read.EACCES"));
}

// A link in place of the save is written through: the link stays and its target holds the save.
TEST_F(Mending, ALinkInPlaceOfTheSaveIsWrittenThrough) {
  const std::string target = dir_ + "/elsewhere.xifer";
  std::filesystem::create_symlink(target, SavePath());
  PlayerSave::StarterLoad(nullptr);
  PlayerSave::AddMoney(12);
  PlayerSave::AddPlayTime(1.0f);
  EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
  EXPECT_EQ(Decoded(target).Money, 12);
  NewRunLoad();
  EXPECT_EQ(PlayerSave::GetMoney(), 12);
}

}  // namespace
