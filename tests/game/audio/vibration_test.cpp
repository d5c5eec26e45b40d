/*
 * Checks that each vibration cue reaches the haptics system only while the player's setting allows
 * it. The setting is written to a real file in a temporary folder, and the haptics system counts
 * requests, so both effects can be read back.
 */
#include "game/audio/vibration.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/haptics.h"
#include "engine/platform/settings.h"
#include "tests/support/temp_dir.h"

namespace {

// Member order matters: the path needs the folder, and both systems need the engine declared
// before them.
struct VibrationTest : testing::Test {
  test::TempDir dir{"td_vibration"};
  std::string path = dir.path() + "/settings.json";
  engine::Engine e;
  engine::platform::Settings* settings = &e.AddSystem<engine::platform::Settings>(path);
  engine::platform::Haptics* haptics = &e.AddSystem<engine::platform::Haptics>(true);
};

TEST_F(VibrationTest, OnWhenAbsentAndEveryCueBuzzes) {
  EXPECT_TRUE(vibration::IsOn(e));
  for (auto cue : {vibration::Cue::TargetBreak, vibration::Cue::Gate, vibration::Cue::Loss}) vibration::Buzz(e, cue);
  EXPECT_EQ(haptics->requests(), 3);
}

TEST_F(VibrationTest, OffMeansNoBuzzAndTheChoiceIsOnDisk) {
  vibration::SetOn(e, false);
  vibration::Buzz(e, vibration::Cue::Loss);
  EXPECT_EQ(haptics->requests(), 0);
  // A second Settings object reads the file afresh; the default of -1 would show a value that was
  // never written.
  EXPECT_EQ(engine::platform::Settings(path).GetInt(vibration::SETTING, -1), 0);

  vibration::SetOn(e, true);
  vibration::Buzz(e, vibration::Cue::Gate);
  EXPECT_EQ(haptics->requests(), 1);
  EXPECT_EQ(engine::platform::Settings(path).GetInt(vibration::SETTING, -1), 1);
}

TEST(Vibration, AnEngineWithoutHapticsOrSettingsTakesTheCueQuietly) {
  engine::Engine e;
  EXPECT_TRUE(vibration::IsOn(e));
  vibration::Buzz(e, vibration::Cue::Loss);
  vibration::SetOn(e, false);
}

}  // namespace
