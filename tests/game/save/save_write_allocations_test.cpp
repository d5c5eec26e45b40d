// What a save point in a frame of play allocates once the first save has sized the buffers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

class SaveWrites : public savetest::SaveTest {
 protected:
  PlayerSaveData OnDisk() const {
    auto s = DecodeSaveFile(Read(SavePath()), DataBetweenScene::Msg(), DateTime());
    EXPECT_TRUE(s) << "the save file does not decode";
    return s.value_or(PlayerSaveData());
  }
  // Changes of every kind play makes, the text growing by a first deposit and wider numbers.
  static void Play(int round) {
    PlayerSave::AddMoney(1234567 * round);
    PlayerSave::Deposit(static_cast<ID>(ID_COUNT - round), 2147483647);
    PlayerSave::Deposit(BonusType::OfflineEarnings, 5);
    PlayerSave::IncreaseStartWoodBonus(-2147483647);
  }
  static long long AllocationsOfASave() {
    test::AllocationCount count;
    PlayerSave::AddPlayTime(1234.5678f);  // a save point
    return count.count();
  }
};

TEST_F(SaveWrites, ASavePointAfterTheFirstAllocatesNothingAndKeepsTheBackupOneBehind) {
  PlayerSave::StarterLoad([] {});  // a new player: the first save is written here
  PlayerSave::KeepRoomForDeposits();
  for (int round = 1; round <= 3; ++round) {
    const std::string previous = Read(SavePath());
    Play(round);
    Advance(3600.5);
    EXPECT_EQ(AllocationsOfASave(), 0) << "round " << round;
    EXPECT_EQ(OnDisk(), PlayerSave::saveData) << "round " << round;
    EXPECT_EQ(Read(BackupPath()), previous) << "round " << round;
  }
  EXPECT_EQ(PlayerSave::FailedWrites(), 0);
}

// The names kept for the save still follow a link put in its place, and a failed write keeps the
// last good file on disk and the progress in memory, and is told.
TEST_F(SaveWrites, KeptNamesFollowALinkMadeLaterAndAFailedWriteLosesNothing) {
  PlayerSave::StarterLoad([] {});
  PlayerSave::SaveGame(false);
  const std::string elsewhere = SavePath() + ".real";
  ASSERT_TRUE(engine::platform::MoveFile(SavePath(), elsewhere));
  ASSERT_EQ(::symlink(elsewhere.c_str(), SavePath().c_str()), 0);
  Play(1);
  PlayerSave::SaveGame(false);
  EXPECT_EQ(engine::platform::WriteTargetOf(SavePath()), elsewhere) << "the link was replaced";
  EXPECT_EQ(OnDisk(), PlayerSave::saveData);

  const std::string good = Read(SavePath());
  Play(2);
  engine::platform::SimulateWriteFailureAfter(10);
  PlayerSave::SaveGame(false);
  engine::platform::SimulateWriteFailureAfter(-1);
  EXPECT_EQ(PlayerSave::FailedWrites(), 1);
  EXPECT_EQ(PlayerSave::LastWriteError(), ENOSPC);
  EXPECT_EQ(Read(SavePath()), good);
  const PlayerSaveData kept = PlayerSave::saveData;
  PlayerSave::SaveGame(false);
  EXPECT_EQ(OnDisk().Money, kept.Money);
  EXPECT_EQ(PlayerSave::FailedWrites(), 1);
}

}  // namespace
