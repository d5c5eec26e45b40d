#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

constexpr int KILLS = 500;

// A child that loads the save as a new run does and then saves in a tight loop, one coin more each
// time. After each save has returned it tells the parent the money it wrote, so the parent knows
// which saves were complete when the kill came.
[[noreturn]] void SaveForever(int reportFd) {
  engine::Log::SetEcho(false);  // each load removes the killed write's temporary file, and says so
  PlayerSave::ResetForTests();
  PlayerSave::StarterLoad(nullptr);
  const int loaded = -1;
  if (::write(reportFd, &loaded, sizeof loaded) != sizeof loaded) _exit(3);
  for (;;) {
    PlayerSave::AddMoney(1);
    if (PlayerSave::GetMoney() % 3 == 0)
      PlayerSave::AddPlayTime(1.0f);  // the save point of a finished run
    else
      PlayerSave::SaveGame(false);
    const int money = PlayerSave::GetMoney();
    if (::write(reportFd, &money, sizeof money) != sizeof money) _exit(3);
  }
}

// The last money the child reported before it died; `fallback` when it reported none.
int LastReported(int readFd, int fallback) {
  int value = 0, last = fallback;
  while (::read(readFd, &value, sizeof value) == sizeof value)
    if (value >= 0) last = value;
  return last;
}

class KillWhileSaving : public SaveTest {
 protected:
  std::optional<PlayerSaveData> DecodeOnDisk(const std::string& path) const {
    const auto text = engine::platform::ReadFile(path);
    if (!text) return std::nullopt;
    return DecodeSaveFile(*text, DataBetweenScene::Msg(), DateTime());
  }
  bool UnfinishedWriteLeft() const { return Exists(SavePath() + ".tmp") || Exists(BackupPath() + ".tmp"); }
};

// A battery pull at any moment of a save: whatever instant the process dies, the next load finds a
// whole save that holds at least every save that had completed, and it is the player's own save
// (never a fresh default one).
TEST_F(KillWhileSaving, EveryKillLeavesAWholeSaveWithNoCompletedSaveLost) {
  std::mt19937 rng(20240305);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  const auto start = std::chrono::steady_clock::now();
  int completed = 0;  // money of the newest save known to be complete
  int midWrite = 0;
  std::string playerId;
  for (int kill = 0; kill < KILLS; ++kill) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(fds[1]);
    }
    ::close(fds[1]);
    // Most kills come while saving; one in four at any moment from the start, the load included (a
    // slow fork, as under a sanitizer, would otherwise leave few saves between kills).
    if (rng() % 4 != 0) {
      int loaded = 0;
      ASSERT_EQ(::read(fds[0], &loaded, sizeof loaded), static_cast<ssize_t>(sizeof loaded));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the child ended on its own, status " << status;
    const int reported = LastReported(fds[0], completed);
    ::close(fds[0]);
    if (UnfinishedWriteLeft()) ++midWrite;

    SCOPED_TRACE("kill " + std::to_string(kill));
    const auto onDisk = DecodeOnDisk(SavePath());
    if (playerId.empty() && !onDisk) {
      ASSERT_FALSE(Exists(SavePath())) << "a first save that is not whole";
      continue;  // killed before the very first save was written
    }
    ASSERT_TRUE(onDisk) << "the save on disk is damaged or missing";
    if (playerId.empty()) playerId = onDisk->PlayerStats.ID;
    EXPECT_EQ(onDisk->PlayerStats.ID, playerId) << "the save was replaced by a default one";
    // Complete saves are never lost; at most the one in flight was also finished.
    EXPECT_GE(onDisk->Money, reported);
    EXPECT_LE(onDisk->Money, reported + 1);
    if (const auto backup = engine::platform::ReadFile(BackupPath())) {
      EXPECT_TRUE(DecodeSaveFile(*backup, DataBetweenScene::Msg(), DateTime())) << "the backup is damaged";
    }
    EXPECT_TRUE(DamagedCopiesOf(SavePath()).empty());
    completed = onDisk->Money;
    if (HasFatalFailure() || HasFailure()) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ kill test ] %d kills, %d during a write (an unfinished temporary file left), %d saves reached, %.2f s\n",
              KILLS, midWrite, completed, seconds);
  EXPECT_GT(midWrite, 0) << "no kill landed inside a write: the test did not test it";
  EXPECT_GT(completed, 0);

  // The game's own load after the last kill: the same progress, not a first play.
  PlayerSave::ResetForTests();
  PlayerSave::StarterLoad(nullptr);
  EXPECT_FALSE(PlayerSave::IsFirstPlay());
  EXPECT_EQ(PlayerSave::GetMoney(), completed);
  EXPECT_EQ(PlayerSave::GetID(), playerId);
  EXPECT_FALSE(UnfinishedWriteLeft());
}

}  // namespace
