/*
 * Checks how decibel levels become gains and how those gains pass down a tree of mixer groups.
 * Tests set a named level with SetFloat, then read it back with GetFloat or through the group's
 * EffectiveGain, which multiplies in the gains of the groups above it. CreateDefault supplies SFX
 * and Music under a master, while the last test builds its own groups.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace {

using namespace engine::audio;

TEST(Decibels, GainIsTenToTheTwentiethWithMinusEightyExactlySilent) {
  struct Case {
    float db, gain;
  };
  const Case cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {20.0f, 10.0f},
                        {-80.0f, 0.0f}, {-120.0f, 0.0f},  {35.0f, 10.0f}, {NAN, 0.0f}};
  // The tolerance scales with the expected gain, so rows expecting 0 must match exactly; 35 dB is
  // held at 20 dB, a gain of 10.
  for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, c.gain * 1e-4f) << c.db;
  EXPECT_EQ(DecibelsToGain(-80.0f), 0.0f);
  EXPECT_NEAR(DecibelsToGain(-79.0f), 1.122e-4f, 1e-6f);  // just above silence is still heard
}

TEST(Mixer, ExposedLevelsDriveTheirGroupAndMasterScalesEveryGroup) {
  auto mixer = AudioMixer::CreateDefault();
  auto sfx = mixer->FindGroup("SFX"), music = mixer->FindGroup("Music");
  ASSERT_TRUE(sfx && music);
  EXPECT_EQ(sfx->parent(), mixer->master());

  EXPECT_TRUE(mixer->SetFloat("SFX", -80.0f));
  float db = 1.0f;
  EXPECT_TRUE(mixer->GetFloat("SFX", db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(sfx->EffectiveGain(), 0.0f);
  EXPECT_EQ(music->EffectiveGain(), 1.0f);  // the other level is untouched

  EXPECT_TRUE(mixer->SetFloat("SFX", 0.0f));
  EXPECT_TRUE(mixer->SetFloat("Master", -6.0206f));
  EXPECT_NEAR(sfx->EffectiveGain(), 0.5f, 1e-4f);
  EXPECT_TRUE(mixer->SetFloat("Music", -6.0206f));
  // Levels multiply down the tree: 0.5 for Music times 0.5 for Master gives 0.25.
  EXPECT_NEAR(music->EffectiveGain(), 0.25f, 1e-4f);
  EXPECT_TRUE(mixer->SetFloat("Master", -80.0f));
  EXPECT_EQ(music->EffectiveGain(), 0.0f);
}

TEST(Mixer, LevelsAreHeldInRangeAndUnknownOrNonNumbersRefused) {
  auto mixer = AudioMixer::CreateDefault();
  float db = 0.0f;
  mixer->SetFloat("Music", -300.0f);
  mixer->GetFloat("Music", db);
  EXPECT_EQ(db, -80.0f);
  mixer->SetFloat("Music", 50.0f);
  mixer->GetFloat("Music", db);
  EXPECT_EQ(db, 20.0f);

  engine::LogCapture log;
  EXPECT_FALSE(mixer->SetFloat("Musik", 0.0f));
  EXPECT_TRUE(log.Contains("\"Musik\""));
  EXPECT_FALSE(mixer->SetFloat("Music", NAN));
  mixer->GetFloat("Music", db);
  EXPECT_EQ(db, 20.0f);  // the refused value left the level alone
  // 7 is a marker: a failed GetFloat must leave the caller's variable as it was.
  db = 7.0f;
  EXPECT_FALSE(mixer->GetFloat("Musik", db));
  EXPECT_EQ(db, 7.0f);
}

TEST(Mixer, AddingAGroupTwiceGivesTheSameGroup) {
  AudioMixer mixer;
  auto ui = mixer.AddGroup("UI");
  EXPECT_EQ(mixer.AddGroup("UI"), ui);
  auto clicks = mixer.AddGroup("Clicks", ui);
  EXPECT_EQ(clicks->parent(), ui);
  // A level's name may differ from its group's. Silencing UI must also reach Clicks, its child.
  mixer.ExposeParameter("UIVolume", ui);
  mixer.SetFloat("UIVolume", -80.0f);
  EXPECT_EQ(clicks->EffectiveGain(), 0.0f);
}

}  // namespace
