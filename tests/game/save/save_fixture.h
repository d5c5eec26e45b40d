#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/save/player_save.h"
#include "game/save/save_files.h"

namespace savetest {

// A fixed zone three hours east of UTC, with no summer time, so local dates are known exactly.
constexpr const char* TEST_ZONE = "TST-3";

class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* old = getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A fresh engine whose data folder is an empty temporary folder, and a store as at the start
// of a run. The wall clock is pinned to 2024-03-05 12:00:00 local time.
class SaveTest : public testing::Test {
 protected:
  SaveTest() : zone_(TEST_ZONE) {
    char pattern[] = "/tmp/td_save_XXXXXX";
    dir_ = mkdtemp(pattern);
    engine_.app.dataPath = dir_;
    engine_.PinClock(PinnedNow().ToTimePoint());
    PlayerSave::ResetForTests();
    engine::platform::SimulateWriteFailureAfter(-1);
  }
  ~SaveTest() override {
    engine::platform::SimulateWriteFailureAfter(-1);
    engine::platform::SimulateReadFailure("", 0);
    PlayerSave::ResetForTests();
    std::filesystem::remove_all(dir_);
  }

  static DateTime PinnedNow() { return *DateTime::FromParts(2024, 3, 5, 12, 0, 0, 0, DateTimeKind::Local); }
  std::string SavePath() const { return dir_ + "/_1.xifer"; }
  std::string BackupPath() const { return dir_ + "/_1.xifer.bak"; }
  std::string Read(const std::string& path) const { return engine::platform::ReadFile(path).value_or("<missing>"); }
  void Write(const std::string& path, const std::string& text) const {
    ASSERT_TRUE(engine::platform::WriteFileAtomic(path, text));
  }
  bool Exists(const std::string& path) const { return engine::platform::FileExists(path); }
  // The contents of the copies of `path` set aside as damaged, oldest first.
  std::vector<std::string> Aside(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& copy : DamagedCopiesOf(path)) out.push_back(Read(copy));
    return out;
  }
  // The newest such copy, "<none>" without one.
  std::string NewestAside(const std::string& path) const {
    const auto all = Aside(path);
    return all.empty() ? "<none>" : all.back();
  }
  // Moves the clock on by whole seconds.
  void Advance(double seconds) { engine_.time.realtimeSinceStartup += seconds; }

  ZoneGuard zone_;
  std::string dir_;
  engine::Engine engine_;
};

}  // namespace savetest
