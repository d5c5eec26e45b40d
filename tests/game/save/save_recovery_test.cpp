#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "game/save/save_files.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

// Faults on disk: every write keeps the last good file, and a damaged file is never the end
// of the player's progress while a good backup exists.
class Recovery : public SaveTest {
 protected:
  // A run that reaches money 100 and saves twice: the backup then holds the first save.
  void PlaySomeRuns() {
    PlayerSave::StarterLoad(nullptr);
    PlayerSave::AddMoney(100);
    PlayerSave::AddPlayTime(10.0f);
    first_ = PlayerSave::saveData;
    Advance(1);
    PlayerSave::AddMoney(50);
    PlayerSave::AddPlayTime(5.0f);
    second_ = PlayerSave::saveData;
  }
  std::optional<PlayerSaveData> Decode(const std::string& text) const {
    return DecodeSaveFile(text, DataBetweenScene::Msg(), DateTime());
  }
  void NewRunLoad() {
    PlayerSave::ResetForTests();
    PlayerSave::StarterLoad(nullptr);
  }
  PlayerSaveData first_, second_;
};

TEST_F(Recovery, EachSaveKeepsThePreviousGoodSaveAsBackup) {
  PlaySomeRuns();
  EXPECT_EQ(Decode(Read(SavePath())), second_);
  EXPECT_EQ(Decode(Read(BackupPath())), first_);
  Advance(1);
  PlayerSave::SaveGame(false);
  EXPECT_EQ(Decode(Read(BackupPath())), second_);
}

TEST_F(Recovery, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  PlaySomeRuns();
  const std::string onDisk = Read(SavePath());
  for (long cut : {0L, 1L, 100L}) {
    engine::platform::SimulateWriteFailureAfter(cut);
    PlayerSave::AddMoney(7);
    PlayerSave::AddPlayTime(1.0f);  // a save point; the write fails silently
    EXPECT_EQ(Read(SavePath()), onDisk) << cut;
    EXPECT_EQ(Decode(Read(BackupPath())), first_) << cut;
    EXPECT_FALSE(Exists(SavePath() + ".tmp")) << cut;
  }
  EXPECT_EQ(PlayerSave::GetMoney(), 171);  // memory keeps every change
  engine::platform::SimulateWriteFailureAfter(-1);
  PlayerSave::SaveGame(false);
  EXPECT_EQ(Decode(Read(SavePath())), PlayerSave::saveData);
  EXPECT_EQ(Decode(Read(BackupPath())), second_);

  NewRunLoad();
  EXPECT_EQ(PlayerSave::GetMoney(), 171);
}

TEST_F(Recovery, ADamagedSaveWithoutBackupGivesADefaultSaveAndIsKeptAside) {
  PlaySomeRuns();
  const std::string good = Read(SavePath());
  const std::string json = *UnscrambleSaveText(good, DataBetweenScene::Msg());
  std::mt19937 rng(7);
  std::string noise(300, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut to 2", good.substr(0, 2)},
      {"cut to a third", good.substr(0, good.size() / 3 * 2)},
      {"cut by one pair", good.substr(0, good.size() - 2)},
      {"cut by one character", good.substr(0, good.size() - 1)},
      {"random bytes", noise},
      {"a non-hex pair", good.substr(0, 40) + "x1" + good.substr(42)},
      {"NUL bytes", std::string(64, '\0')},
      {"hex of non-JSON", ScrambleSaveText("this is no record", DataBetweenScene::Msg())},
      {"JSON array", ScrambleSaveText("[]", DataBetweenScene::Msg())},
      {"another key", ScrambleSaveText(json, "zyxwvutsrqponmlkjihgfedcba98")},
      {"far too large", std::string(MAX_SAVE_FILE_SIZE + 2, '0')},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(BackupPath());
    for (const auto& copy : DamagedCopiesOf(SavePath())) std::filesystem::remove(copy);
    Write(SavePath(), c.bytes);
    engine::LogCapture log;
    NewRunLoad();
    EXPECT_TRUE(PlayerSave::IsFirstPlay()) << c.name;
    EXPECT_EQ(PlayerSave::GetMoney(), 0) << c.name;
    EXPECT_EQ(PlayerSave::GetLevel(), 1) << c.name;
    EXPECT_EQ(Decode(Read(SavePath())), PlayerSave::saveData) << c.name;
    ASSERT_EQ(DamagedCopiesOf(SavePath()).size(), 1u) << c.name;
    EXPECT_EQ(NewestAside(SavePath()), c.bytes) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "kept as " + DamagedCopiesOf(SavePath())[0])) << c.name;
  }
}

TEST_F(Recovery, ADamagedSaveIsRestoredFromItsBackup) {
  PlaySomeRuns();
  const std::string backup = Read(BackupPath());
  Write(SavePath(), Read(SavePath()).substr(0, 100));
  engine::LogCapture log;
  NewRunLoad();
  EXPECT_FALSE(PlayerSave::IsFirstPlay());
  EXPECT_EQ(PlayerSave::saveData, first_);
  EXPECT_EQ(Read(SavePath()), backup);  // written back as the save, not re-stamped
  EXPECT_EQ(Aside(SavePath()).size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "restored from the backup"));

  // A save missing altogether (a crash between the two writes) is restored the same way.
  PlayerSave::AddMoney(1);
  PlayerSave::SaveGame(false);
  ASSERT_TRUE(engine::platform::RemoveFile(SavePath()));
  NewRunLoad();
  EXPECT_EQ(PlayerSave::saveData, first_);
}

TEST_F(Recovery, BothDamagedGivesADefaultSaveAndKeepsBoth) {
  PlaySomeRuns();
  Write(SavePath(), "0A0B0C");
  Write(BackupPath(), "zz");
  NewRunLoad();
  EXPECT_TRUE(PlayerSave::IsFirstPlay());
  EXPECT_EQ(PlayerSave::GetMoney(), 0);
  EXPECT_EQ(Aside(SavePath()), std::vector<std::string>{"0A0B0C"});
  EXPECT_EQ(Aside(BackupPath()), std::vector<std::string>{"zz"});
  EXPECT_FALSE(Exists(BackupPath()));
  EXPECT_EQ(Decode(Read(SavePath())), PlayerSave::saveData);

  // A later damage keeps the earlier damaged file too.
  Write(SavePath(), "1");
  NewRunLoad();
  EXPECT_EQ(Aside(SavePath()), (std::vector<std::string>{"0A0B0C", "1"}));
}

TEST_F(Recovery, AnUnfinishedTemporaryWriteIsRemovedAndTheSaveLoads) {
  PlaySomeRuns();
  Write(SavePath() + ".tmp", "3F3F");
  NewRunLoad();
  EXPECT_EQ(PlayerSave::saveData, second_);
  EXPECT_FALSE(Exists(SavePath() + ".tmp"));
}

TEST_F(Recovery, AnUnwritableFolderLosesNoProgressInMemory) {
  // A folder under a regular file can be neither created nor written, even by root.
  Write(dir_ + "/plain", "x");
  engine_.app.dataPath = dir_ + "/plain/data";
  engine::LogCapture log;
  int loaded = 0;
  PlayerSave::StarterLoad([&] { ++loaded; });
  EXPECT_EQ(loaded, 1);
  PlayerSave::AddMoney(9);
  PlayerSave::AddPlayTime(1.0f);
  EXPECT_EQ(PlayerSave::GetMoney(), 9);
  EXPECT_EQ(PlayerSave::GetTotalPlayTime(), 1.0f);
  EXPECT_GT(log.Count(engine::LogType::Error), 0);
}

// A process killed at any moment while saving in a loop (a battery pull) leaves a whole save,
// and progress on disk never goes back.
TEST_F(Recovery, KillingASavingProcessAtRandomMomentsNeverLeavesADamagedSave) {
  PlayerSave::StarterLoad(nullptr);
  std::mt19937 rng(11);
  int money = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PlayerSave::ResetForTests();
      PlayerSave::StarterLoad(nullptr);
      for (;;) {
        PlayerSave::AddMoney(1);
        PlayerSave::SaveGame(false);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    const LoadedSave loaded = LoadSaveWithRecovery(SavePath(), DataBetweenScene::Msg(), DateTime());
    ASSERT_EQ(loaded.source, LoadedSave::Source::Main) << "round " << round;
    EXPECT_GE(loaded.data.Money, money) << "round " << round;
    money = loaded.data.Money;
    EXPECT_TRUE(Decode(Read(BackupPath())) || !Exists(BackupPath())) << "round " << round;
  }
  EXPECT_FALSE(Exists(SavePath() + ".corrupt"));
  EXPECT_GT(money, 0);
}

// Twelve damaged saves in a row, some in the same second: the newest ten are kept, each under the
// name the log gives, and the two oldest go.
TEST_F(Recovery, DamagedCopiesAreTimeStampedAndTheOldestBeyondTheLimitRemoved) {
  std::vector<std::string> logged;
  for (int i = 0; i < MAX_CORRUPT_KEPT + 2; ++i) {
    Write(SavePath(), "damaged " + std::to_string(i));
    if (i % 3 == 0) Advance(1);
    engine::LogCapture log;
    NewRunLoad();
    const auto copies = DamagedCopiesOf(SavePath());
    ASSERT_FALSE(copies.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "kept as " + copies.back())) << i;
    EXPECT_NE(copies.back().find(".corrupt-20240305-12000"), std::string::npos) << copies.back();
    logged.push_back(copies.back());
  }
  std::vector<std::string> expected;
  for (int i = 2; i < MAX_CORRUPT_KEPT + 2; ++i) expected.push_back("damaged " + std::to_string(i));
  EXPECT_EQ(Aside(SavePath()), expected);
  EXPECT_FALSE(Exists(logged[0]));
  EXPECT_FALSE(Exists(logged[1]));
  EXPECT_EQ(Read(logged.back()), "damaged 11");
}

}  // namespace
