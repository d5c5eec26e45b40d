/*
 * Checks how settings move between memory and their JSON file. A typical test changes values
 * through one Settings object, then opens a second on the same path, because only a fresh object
 * shows what reached the disk. Other tests write the file's bytes by hand to see how loading copes
 * with damage. The SaveSoon tests need an engine, since its frames decide when the write happens.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::platform::FileExists;
using engine::platform::ReadFile;
using engine::platform::Settings;
using engine::platform::WriteFileAtomic;

// Gives each test its own folder. The settings file does not exist until a test writes it, and dir
// must stay declared before path, whose initializer uses it.
class SettingsFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir.File("settings.json");
};

TEST_F(SettingsFile, ValuesSurviveARestartAfterSave) {
  {
    // The scope ends this object before the file is opened again, as a restart would.
    Settings s(path);
    s.SetInt("LangIndex", 10);
    s.SetInt("Min", INT32_MIN);
    s.SetFloat("SFX", -80.0f);
    s.SetFloat("Music", 0.1f);  // not exact in binary: must come back bit for bit
    s.SetString("Name", "Пила \"saw\"\n");
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.dirty());
  }
  Settings again(path);
  EXPECT_EQ(again.GetInt("LangIndex", -1), 10);
  EXPECT_EQ(again.GetInt("Min"), INT32_MIN);
  EXPECT_EQ(again.GetFloat("SFX"), -80.0f);
  EXPECT_EQ(again.GetFloat("Music"), 0.1f);
  EXPECT_EQ(again.GetString("Name"), "Пила \"saw\"\n");
  // Loading must not count as a change, or an untouched file would be written again.
  EXPECT_FALSE(again.dirty());
}

TEST_F(SettingsFile, NothingReachesTheDiskWithoutSave) {
  {
    Settings s(path);
    s.SetInt("Feedback", 1);
    EXPECT_TRUE(s.dirty());
  }
  EXPECT_FALSE(FileExists(path));
  Settings first(path);
  first.SetInt("Feedback", 1);
  ASSERT_TRUE(first.Save());
  // These two changes stay in memory, so the second object must still read the saved 1, not 2 or
  // the fallback.
  first.SetInt("Feedback", 2);
  first.DeleteKey("Feedback");
  Settings second(path);
  EXPECT_EQ(second.GetInt("Feedback"), 1);
}

TEST_F(SettingsFile, AbsentAndOtherTypedKeysReadAsTheFallback) {
  Settings s(path);
  EXPECT_EQ(s.GetInt("LangIndex", -1), -1);
  EXPECT_FALSE(s.HasKey("LangIndex"));
  s.SetFloat("SFX", 0.0f);
  EXPECT_TRUE(s.HasKey("SFX"));
  // The key exists but holds a float, and there is no conversion: 0.0 is not read as the int 0, so
  // the fallback 7 comes back.
  EXPECT_EQ(s.GetInt("SFX", 7), 7);
  EXPECT_EQ(s.GetString("SFX", "none"), "none");
  s.SetInt("SFX", 3);  // a set replaces the type
  EXPECT_EQ(s.GetFloat("SFX", -1.0f), -1.0f);
  EXPECT_EQ(s.GetInt("SFX"), 3);
  s.DeleteKey("SFX");
  EXPECT_FALSE(s.HasKey("SFX"));
  s.SetString("a", "x");
  s.SetInt("b", 1);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("a") || s.HasKey("b"));
}

TEST_F(SettingsFile, NonFiniteFloatsAreRefused) {
  Settings s(path);
  // A good value goes in first, so the test can tell a refused set from one that clears the key.
  s.SetFloat("SFX", -80.0f);
  LogCapture log;
  s.SetFloat("SFX", std::numeric_limits<float>::quiet_NaN());
  s.SetFloat("SFX", std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.GetFloat("SFX"), -80.0f);
  EXPECT_EQ(log.Count(LogType::Warning), 2);
}

// Each damaged file: defaults for what it held, an error naming the file, its bytes kept aside
// unchanged, and no crash.
TEST_F(SettingsFile, DamagedFilesGiveDefaultsAndAreKeptAside) {
  const std::string good = R"({"format":1,"values":{"LangIndex":{"int":10},"SFX":{"float":-80.0}}})";
  // The cases run from unreadable text, through a wrong top level, format or values member, to
  // single bad entries. 2147483648 is one past the largest int, 1e300 is beyond a float's range,
  // an entry with two types is ambiguous, and the 100000 nested brackets would exhaust the stack
  // of a parser that recurses.
  const std::string damaged[] = {
      "",
      std::string(5, '\0'),
      "not json",
      good.substr(0, good.size() / 2),
      "[1,2,3]",
      R"({"values":{"LangIndex":{"int":10}}})",
      R"({"format":2,"values":{"LangIndex":{"int":10}}})",
      R"({"format":1,"values":[]})",
      R"({"format":1,"values":{"LangIndex":{"int":"10"}}})",
      R"({"format":1,"values":{"LangIndex":{"int":2147483648}}})",
      R"({"format":1,"values":{"LangIndex":{"int":18446744073709551615}}})",
      R"({"format":1,"values":{"LangIndex":{"int":1.5}}})",
      R"({"format":1,"values":{"SFX":{"float":1e300}}})",
      R"({"format":1,"values":{"LangIndex":{"int":10,"float":1}}})",
      R"({"format":1,"values":{"LangIndex":{"bool":true}}})",
      std::string(100000, '[') + std::string(100000, ']'),
  };
  // Each round overwrites both the settings file and the copy kept from the round before, so the
  // copy must match this round's bytes. Messages are cut to 80 characters to keep the long cases
  // printable.
  for (const std::string& bytes : damaged) {
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    LogCapture log;
    Settings s(path);
    EXPECT_EQ(s.GetInt("LangIndex", -1), -1) << bytes.substr(0, 80);
    EXPECT_EQ(s.GetFloat("SFX", 0.0f), 0.0f) << bytes.substr(0, 80);
    EXPECT_TRUE(log.Contains(LogType::Error, path)) << bytes.substr(0, 80);
    EXPECT_EQ(ReadFile(path + ".corrupt"), bytes) << bytes.substr(0, 80);
  }
}

TEST_F(SettingsFile, OneBadValueLeavesTheOthersReadable) {
  // The file as a whole is sound, so only the bad entry is dropped and the error names its key.
  ASSERT_TRUE(WriteFileAtomic(path, R"({"format":1,"values":{"LangIndex":{"int":10},"SFX":{"float":"off"}}})"));
  LogCapture log;
  Settings s(path);
  EXPECT_EQ(s.GetInt("LangIndex", -1), 10);
  EXPECT_FALSE(s.HasKey("SFX"));
  EXPECT_TRUE(log.Contains(LogType::Error, "\"SFX\""));
}

TEST_F(SettingsFile, OversizeFileIsMovedAsideUnread) {
  // One byte over the limit, the smallest size that must be turned away.
  ASSERT_TRUE(WriteFileAtomic(path, std::string(Settings::kMaxFileBytes + 1, ' ')));
  LogCapture log;
  Settings s(path);
  EXPECT_TRUE(log.Contains(LogType::Error, path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ReadFile(path + ".corrupt")->size(), Settings::kMaxFileBytes + 1);
}

TEST_F(SettingsFile, FailedSaveKeepsTheFileAndTheValues) {
  Settings s(path);
  s.SetInt("LangIndex", 0);
  ASSERT_TRUE(s.Save());
  const auto before = ReadFile(path);
  // Differs from the saved 0, so the checks below can tell the old file from the new value in
  // memory.
  s.SetInt("LangIndex", 10);
  {
    LogCapture log;
    engine::platform::SimulateWriteFailureAfter(10);
    EXPECT_FALSE(s.Save());
    // Lifts the simulated failure, or the retry further down would fail too.
    engine::platform::SimulateWriteFailureAfter(-1);
    EXPECT_TRUE(log.Contains(LogType::Error, path));
  }
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(s.GetInt("LangIndex"), 10);
  // Still dirty after the failure, so a later Save knows there is something to write.
  EXPECT_TRUE(s.dirty());
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Settings(path).GetInt("LangIndex"), 10);
}

TEST_F(SettingsFile, SaveCreatesTheFolderAndRemovesACrashedWrite) {
  const std::string nested = dir.File("deeper/settings.json");
  // Half a JSON document, standing in for a write cut short. It is moved to the .tmp name only
  // after the good save, so that save cannot be what removes it.
  ASSERT_TRUE(WriteFileAtomic(dir.File("x"), "{\"format\":1,\"val"));
  {
    Settings s(nested);
    s.SetInt("k", 1);
    ASSERT_TRUE(s.Save());
  }
  ASSERT_TRUE(engine::platform::MoveFile(dir.File("x"), nested + ".tmp"));
  Settings again(nested);
  EXPECT_EQ(again.GetInt("k"), 1);
  EXPECT_FALSE(FileExists(nested + ".tmp"));
}

// Calls `change` from its Update: settings changed within a frame, as game code changes them.
struct InFrame : engine::Component {
  std::function<void()> change;
  void Update() override {
    // Empties change before calling it, so each function runs in one frame only, and one that sets
    // a new change does not have it wiped afterwards.
    if (change) std::exchange(change, nullptr)();
  }
};

// Saves asked for within a frame reach the disk together at the next frame's start; nothing is
// written for values that did not change; asked for outside a frame, at once.
TEST_F(SettingsFile, SaveSoonWritesAFramesChangesOnceAtTheNextFrame) {
  engine::Engine e;
  Settings& s = e.AddSystem<Settings>(path);
  auto& in = e.CreateObject("changer").AddComponent<InFrame>();
  in.change = [&] {
    s.SetFloat("SFX", 0.0f);
    s.SaveSoon();
    s.SetFloat("Music", -80.0f);
    s.SaveSoon();
  };
  // The change runs inside this step; the write is due at the start of the next one.
  e.Step(0.016f);
  EXPECT_FALSE(FileExists(path)) << "written within the frame that changed it";
  e.Step(0.016f);
  {
    Settings onDisk(path);
    EXPECT_EQ(onDisk.GetFloat("SFX", 1), 0.0f);
    EXPECT_EQ(onDisk.GetFloat("Music", 1), -80.0f);
  }
  // With the file gone, any rewrite in the next two steps shows up as a file that exists again.
  ASSERT_TRUE(engine::platform::RemoveFile(path));
  in.change = [&] {
    s.SetFloat("SFX", 0.0f);  // as it was
    s.SaveSoon();
  };
  // The first step runs the change, the second is where a pending save would be written.
  e.Step(0.016f);
  e.Step(0.016f);
  EXPECT_FALSE(s.dirty());
  EXPECT_FALSE(FileExists(path)) << "rewritten with nothing changed";

  s.SetInt("Vibration", 0);
  s.SaveSoon();
  EXPECT_EQ(Settings(path).GetInt("Vibration", 1), 0) << "outside a frame nothing comes later to write it";
}

TEST_F(SettingsFile, ASaveAskedForIsWrittenWhenTheSettingsGo) {
  {
    engine::Engine e;
    Settings& s = e.AddSystem<Settings>(path);
    e.CreateObject("changer").AddComponent<InFrame>().change = [&] {
      s.SetInt("Vibration", 0);
      s.SaveSoon();
    };
    // Only one step, so the save is still pending when the scope ends. Destroying the engine, and
    // the settings with it, has to write it.
    e.Step(0.016f);
    ASSERT_FALSE(FileExists(path));
  }
  EXPECT_EQ(Settings(path).GetInt("Vibration", 1), 0);
}

TEST(SettingsService, GameCodeReachesTheCurrentEnginesSettings) {
  {
    // Asking for settings in an engine that has none gives null and logs one error. The capture
    // starts before the call so as to count it.
    LogCapture log;
    engine::Engine e;
    EXPECT_EQ(Settings::Current(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  engine::Engine e;
  // Without a path the settings live in memory only.
  Settings& mine = e.AddSystem<Settings>();
  EXPECT_EQ(Settings::Current(), &mine);
  mine.SetInt("x", 1);
  EXPECT_TRUE(mine.Save());  // in memory: nothing to write, nothing fails
}

}  // namespace
