#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "fuzz/save_fuzz_input.h"
#include "game/save/data_between_scene.h"
#include "game/save/save_codec.h"
#include "tests/game/save/save_fixture.h"

namespace {

using savetest::SaveTest;

struct Damaged {
  std::string name;
  std::string bytes;
};

// Every way a save file is found damaged in the field, made from a real save: cut at every third length
// (each near the end), one bit flipped at every byte, another key, empty, NULs, random bytes and hex, too large.
std::vector<Damaged> DamagedCorpus(const std::string& good) {
  std::vector<Damaged> out;
  out.push_back({"empty", ""});
  out.push_back({"NULs", std::string(good.size(), '\0')});
  for (std::size_t n = 1; n < good.size(); n += (n + 8 < good.size() ? 3 : 1))
    out.push_back({"cut to " + std::to_string(n), good.substr(0, n)});
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string flipped = good;
    flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
    out.push_back({"bit " + std::to_string(i % 8) + " of byte " + std::to_string(i), flipped});
  }
  const std::string json = *UnscrambleSaveText(good, DataBetweenScene::Msg());
  out.push_back({"another key", ScrambleSaveText(json, "0123456789abcdefghijklmnopqr")});
  std::mt19937 rng(1234);
  for (int i = 0; i < 20; ++i) {
    std::string noise(rng() % 2000, '\0'), hex(good.size(), '0');
    for (char& c : noise) c = static_cast<char>(rng());
    for (char& c : hex) c = "0123456789ABCDEF"[rng() % 16];
    out.push_back({"random bytes " + std::to_string(i), noise});
    out.push_back({"random hex " + std::to_string(i), hex});
  }
  out.push_back({"one byte over the size limit", std::string(MAX_SAVE_FILE_SIZE + 1, 'A')});
  return out;
}

class DamagedSaveCorpus : public SaveTest {
 protected:
  // Two saves: the main file holds the second, its backup the first.
  void MakeSaves() {
    PlayerSave::StarterLoad(nullptr);
    PlayerSave::AddMoney(1234);
    PlayerSave::NextLevel();
    PlayerSave::Deposit(ID::ID_3, 5);
    PlayerSave::Deposit(BonusType::BonusWood, 2);
    PlayerSave::AddPlayTime(12.5f);
    backup_ = PlayerSave::saveData;
    Advance(60);
    PlayerSave::AddMoney(66);
    PlayerSave::AddPlayTime(3.0f);
    good_ = Read(SavePath());
    backupText_ = Read(BackupPath());
  }
  // The game's first load of a run over `bytes` as the save file, the good backup beside it.
  void LoadOver(const std::string& bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry.path());
    // Plain writes: the loader under test is what must cope, not these.
    std::ofstream(SavePath(), std::ios::binary) << bytes;
    std::ofstream(BackupPath(), std::ios::binary) << backupText_;
    PlayerSave::ResetForTests();
    PlayerSave::StarterLoad(nullptr);
  }
  static SaveFuzzVerdict Fuzz(const std::string& fileText) {
    std::string input(1, '\0');  // an even first byte: the input is a save file's text
    input += fileText;
    return RunSaveFuzzInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }

  PlayerSaveData backup_;
  std::string good_, backupText_;
};

// The real loader and the fuzz target agree on every damaged file: what the decoder reads whole is
// loaded as it is (and round-trips); a record it reads with faults takes each faulted member from
// the backup and is kept aside as it was; everything else is moved aside byte for byte and the
// backup's progress comes back. Nothing falls back to a fresh save while a good backup exists.
TEST_F(DamagedSaveCorpus, EveryDamagedFileIsLoadedMendedFromTheBackupOrSetAside) {
  engine::Log::SetEcho(false);  // thousands of "damaged; kept as" lines
  MakeSaves();
  const auto corpus = DamagedCorpus(good_);
  int whole = 0, mended = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const Damaged& d : corpus) {
    SCOPED_TRACE(d.name);
    SaveDecodeReport report;
    const auto decoded = DecodeSaveFile(d.bytes, DataBetweenScene::Msg(), PlayerSave::Now(), nullptr, &report);
    LoadOver(d.bytes);
    EXPECT_FALSE(PlayerSave::IsFirstPlay());
    if (decoded && report.clean()) {
      ++whole;
      EXPECT_EQ(PlayerSave::saveData, *decoded);
      EXPECT_TRUE(Aside(SavePath()).empty());
    } else if (decoded) {
      ++mended;
      PlayerSaveData expected = *decoded;
      for (const auto& f : report.faults) MendSaveMember(f.member, backup_, expected);
      EXPECT_EQ(PlayerSave::saveData, expected);
      EXPECT_EQ(PlayerSave::GetID(), backup_.PlayerStats.ID);
      EXPECT_EQ(Aside(SavePath()), std::vector<std::string>{d.bytes});
    } else {
      EXPECT_EQ(PlayerSave::saveData, backup_);
      EXPECT_EQ(Read(SavePath()), backupText_);
      EXPECT_EQ(Aside(SavePath()), std::vector<std::string>{d.bytes});
    }
    const SaveFuzzVerdict verdict = Fuzz(d.bytes);
    EXPECT_NE(verdict, SaveFuzzVerdict::RoundTripBroken);
    EXPECT_EQ(verdict == SaveFuzzVerdict::Valid, decoded.has_value());
    if (HasFailure()) break;
  }
  engine::Log::SetEcho(true);
  std::printf("[ damaged saves ] %zu files, %d read whole, %d mended, %.2f s\n", corpus.size(), whole, mended,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  // Cuts by the odd last character and case flips of hex letters are still the same save; a flip
  // in a member's name is mended.
  EXPECT_GT(whole, 0);
  EXPECT_GT(mended, 0);
  EXPECT_LT(whole, static_cast<int>(corpus.size()) / 2);
}

// A 50 MB file is refused by its size before it is read, and kept aside like any damage.
TEST_F(DamagedSaveCorpus, AFiftyMegabyteFileIsRefusedWithoutReadingIt) {
  MakeSaves();
  const std::string huge(50u << 20, '7');
  engine::LogCapture log;
  LoadOver(huge);
  EXPECT_EQ(PlayerSave::saveData, backup_);
  ASSERT_EQ(DamagedCopiesOf(SavePath()).size(), 1u);
  EXPECT_EQ(engine::platform::FileSize(DamagedCopiesOf(SavePath())[0]), huge.size());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "far larger than any save"));
}

}  // namespace
