/*
 * Checks how the effects and music levels pass between the stored settings, the mixer and the
 * sound button's picture, and how effects are played. Tests build an AudioScene over a settings
 * file, run a frame so that the manager applies the stored levels, then call the manager and read
 * the results back. The mixer tells what is heard now and the file what a later run will load; a
 * focus mute is the state in which the two may differ.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/log.h"
#include "tests/game/audio/audio_scene.h"

using namespace audiotest;

namespace {

// Mixer levels in decibels: 0 leaves the sound unchanged, and -80 is the off level, at which an
// effect's gain is exactly 0.
constexpr float kOn = 0.0f;
constexpr float kOff = -80.0f;

struct AudioManagerTest : testing::Test {
  SettingsFile file;
};

// Stores levels as an earlier run of the application would have left them.
void StoreEarlier(const std::string& path, float sfx, float music) {
  // This Settings object is gone before the scene opens the same path, so the levels reach it
  // through the disk alone.
  engine::platform::Settings earlier(path);
  earlier.SetFloat("SFX", sfx);
  earlier.SetFloat("Music", music);
  ASSERT_TRUE(earlier.Save());
}

}  // namespace

TEST_F(AudioManagerTest, FirstLaunchTurnsBothOnShowsOnAndFadesTheMusicIn) {
  AudioScene s(file.path());
  s.Build();
  EXPECT_EQ(AudioManager::Instance.get(), s.manager);
  s.Frames(1);  // scene start
  EXPECT_EQ(s.MixerLevel("SFX"), kOn);
  EXPECT_EQ(s.MixerLevel("Music"), kOn);
  s.Frames(1);  // stored with the next frame, off the first one's way
  EXPECT_EQ(file.StoredOnDisk("SFX"), kOn);
  EXPECT_EQ(file.StoredOnDisk("Music"), kOn);
  EXPECT_TRUE(s.ShowsOn());
  EXPECT_EQ(s.sfxSource->volume(), 1.0f);

  const auto music = s.rec.VoicesOf("BgMusic");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]->groupName, "Music");
  // About one second at 60 frames a second: the fade is under way but still short of 0.5.
  s.Frames(60);
  EXPECT_GT(s.musicSource->volume(), 0.0f);
  EXPECT_LT(s.musicSource->volume(), 0.5f);
}

TEST_F(AudioManagerTest, StartAppliesTheStoredChoiceAndShowsIt) {
  StoreEarlier(file.path(), kOff, kOn);
  AudioScene s(file.path());
  s.Build();
  // The manager already holds the stored levels after creation; the mixer is checked only after
  // the first frame, when start has applied them.
  EXPECT_EQ(s.manager->preMuteSFX, kOff);
  EXPECT_EQ(s.manager->preMuteMusic, kOn);
  s.Frames(1);
  EXPECT_EQ(s.MixerLevel("SFX"), kOff);
  EXPECT_EQ(s.MixerLevel("Music"), kOn);
  EXPECT_TRUE(s.ShowsOff());
}

// The one sound button flips each level from its own stored value, not both to one state.
TEST_F(AudioManagerTest, SoundButtonFlipsEachLevelFromItsOwnStoredValue) {
  // The mixed cases tell the two behaviours apart: SFX 0 with Music -80 must become -80 and 0,
  // whereas one common state would make them equal.
  struct Case {
    float sfx, music, sfxAfter, musicAfter;
  };
  for (const Case c : {Case{kOn, kOff, kOff, kOn}, Case{kOff, kOn, kOn, kOff}, Case{kOn, kOn, kOff, kOff},
                       Case{kOff, kOff, kOn, kOn}}) {
    SCOPED_TRACE(testing::Message() << "SFX " << c.sfx << ", Music " << c.music);
    // Declared before the scene, so it is destroyed after it and the folder goes last.
    SettingsFile f;
    StoreEarlier(f.path(), c.sfx, c.music);
    AudioScene s(f.path());
    s.Build();
    s.Frames(1);
    s.manager->FlipBothLevels();
    EXPECT_EQ(s.MixerLevel("SFX"), c.sfxAfter);
    EXPECT_EQ(s.MixerLevel("Music"), c.musicAfter);
    EXPECT_EQ(f.StoredOnDisk("SFX"), c.sfxAfter);
    EXPECT_EQ(f.StoredOnDisk("Music"), c.musicAfter);
    EXPECT_EQ(s.manager->preMuteSFX, c.sfxAfter);
    EXPECT_EQ(s.manager->preMuteMusic, c.musicAfter);
    // The picture follows the effects level alone: in the first case music comes on, yet the
    // button shows off.
    EXPECT_TRUE(c.sfxAfter == kOn ? s.ShowsOn() : s.ShowsOff());
  }
}

TEST_F(AudioManagerTest, MusicToggleFlipsOnlyMusicAndLeavesTheButtonPicture) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  // The toggle returns the new state: false once music is off, true when it is back on.
  EXPECT_FALSE(s.manager->SetOnOffMusic());
  EXPECT_EQ(s.MixerLevel("Music"), kOff);
  EXPECT_EQ(s.MixerLevel("SFX"), kOn);
  EXPECT_TRUE(s.ShowsOn());
  EXPECT_TRUE(s.manager->SetOnOffMusic());
  EXPECT_EQ(file.StoredOnDisk("Music"), kOn);
}

TEST_F(AudioManagerTest, LevelBetweenOnAndOffCountsAsOnAndTheNextToggleTurnsItOff) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  // Only the off level counts as off, so -30 is on. Toggling then goes from -30 to -80 to 0; the
  // level in between is not brought back.
  s.manager->UpdateSFXVolume(-30.0f);
  EXPECT_EQ(s.MixerLevel("SFX"), -30.0f);
  EXPECT_EQ(file.StoredOnDisk("SFX"), -30.0f);
  EXPECT_TRUE(s.ShowsOn());

  EXPECT_FALSE(s.manager->SetOnOffSFX());
  EXPECT_EQ(s.MixerLevel("SFX"), kOff);
  EXPECT_TRUE(s.ShowsOff());
  EXPECT_TRUE(s.manager->SetOnOffSFX());
  EXPECT_EQ(s.MixerLevel("SFX"), kOn);

  // Read back at the start of a later run, such a level is on as well.
  SettingsFile other;
  StoreEarlier(other.path(), -30.0f, kOn);
  AudioScene later(other.path());
  later.Build();
  later.Frames(1);
  EXPECT_EQ(later.MixerLevel("SFX"), -30.0f);
  EXPECT_TRUE(later.ShowsOn());
}

TEST_F(AudioManagerTest, FocusMuteSilencesBothButIsNeverStored) {
  {
    // The block ends the first run, so its scene is gone before the second one opens the same
    // file.
    AudioScene s(file.path());
    s.Build();
    s.Frames(1);
    s.manager->SetOnOffMusic();  // the player turns music off; effects stay on
    s.manager->Mute();
    EXPECT_EQ(s.MixerLevel("SFX"), kOff);
    EXPECT_EQ(s.MixerLevel("Music"), kOff);
    EXPECT_TRUE(s.ShowsOff());
    // Mixer and file differ here: SFX is -80 in the mixer but still 0 on disk.
    EXPECT_EQ(file.StoredOnDisk("SFX"), kOn);
    EXPECT_EQ(file.StoredOnDisk("Music"), kOff);
    // Another part of the game saving the settings while muted writes the choice, not the mute.
    s.settings.SetInt("Language", 10);
    ASSERT_TRUE(s.settings.Save());
    EXPECT_EQ(file.StoredOnDisk("SFX"), kOn);

    // Each level returns to its stored value, so music, which the player turned off, stays at -80.
    s.manager->Unmute();
    EXPECT_EQ(s.MixerLevel("SFX"), kOn);
    EXPECT_EQ(s.MixerLevel("Music"), kOff);
    EXPECT_TRUE(s.ShowsOn());
    s.manager->Mute();  // the application is closed while out of focus
  }
  AudioScene restarted(file.path());
  restarted.Build();
  restarted.Frames(1);
  EXPECT_EQ(restarted.MixerLevel("SFX"), kOn);
  EXPECT_EQ(restarted.MixerLevel("Music"), kOff);
  EXPECT_TRUE(restarted.ShowsOn());
}

TEST_F(AudioManagerTest, UnmuteRestoresAChoiceMadeWhileMuted) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  s.manager->Mute();
  // The flip starts from the stored levels, not the muted mixer. Taken from the mixer, both would
  // look off and would be turned on.
  s.manager->FlipBothLevels();  // both stored levels were on: both go off
  s.manager->Unmute();
  EXPECT_EQ(s.MixerLevel("SFX"), kOff);
  EXPECT_EQ(s.MixerLevel("Music"), kOff);
}

TEST_F(AudioManagerTest, EachEffectPlaysItsClipAtItsPitchOnTheEffectsGroup) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  using Op = void (AudioManager::*)();
  // Pairs each effect method with the name of the clip it has to play, so that one loop covers
  // them.
  const std::vector<std::pair<Op, const char*>> ops = {
      {&AudioManager::ClickSFX, "Click"},
      {&AudioManager::PlayShotSFX, "Shot"},
      {&AudioManager::WinSFX, "Win"},
      {&AudioManager::LevelUpSFX, "LevelUp"},
      {&AudioManager::PlayPositiveGateSFX, "GreenGate"},
      {&AudioManager::PlayNegativeGateSFX, "RedGate"},
      {&AudioManager::PlayMoneySFX, "MoneyPick"},
      {&AudioManager::PlayDropBaseBreakSFX, "DropBaseBreak"},
      {&AudioManager::PlayFireworksSFX, "Firework"},
      {&AudioManager::PlayDeniedSFX, "Denied"},
  };
  for (const auto& [op, clip] : ops) {
    SCOPED_TRACE(clip);
    // A caller's own pitch just before must not carry over.
    s.manager->PlayOneShot(s.manager->clickSFX, 1.7f);
    (s.manager->*op)();
    // The last voice is the newest. For Click the list also holds the 1.7 click played just
    // before, so the first one would be the wrong voice.
    const auto voices = s.rec.VoicesOf(clip);
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.back()->pitch, 1.0f);
    EXPECT_EQ(voices.back()->groupName, "SFX");
    EXPECT_TRUE(voices.back()->oneShot);
  }
  // One-shots overlap: nothing played above was cut short.
  EXPECT_EQ(s.sfxSource->voiceCount(), ops.size() * 2);
  const auto clicks = s.rec.VoicesOf("Click");
  // A voice keeps the pitch it started with, even when later ones on the same source use another.
  EXPECT_EQ(clicks[0]->pitch, 1.7f);

  // Without a pitch argument the clip plays at 1.0.
  s.manager->PlayOneShot(s.manager->winSFX);
  EXPECT_EQ(s.rec.VoicesOf("Win").back()->pitch, 1.0f);
}

TEST_F(AudioManagerTest, EffectsAreSilencedByTheSfxLevelAndNotByMusic) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  s.manager->SetOnOffMusic();
  s.manager->ClickSFX();
  // A frame runs before each gain reading, so that the voice has taken up the changed level.
  s.Frames(1);
  EXPECT_GT(s.rec.VoicesOf("Click").back()->currentGain, 0.99f);
  s.manager->SetOnOffSFX();
  s.Frames(1);
  EXPECT_EQ(s.rec.VoicesOf("Click").back()->currentGain, 0.0f);
}

TEST_F(AudioManagerTest, MissingReferencesStopTheOperationWithAnError) {
  AudioScene s(file.path());
  s.Build();
  s.Frames(1);
  // Called directly, the manager throws to its caller: effects need source, and Mute needs
  // audioSettings.
  s.manager->source = nullptr;
  EXPECT_THROW(s.manager->ClickSFX(), MissingReference);
  s.manager->audioSettings = nullptr;
  EXPECT_THROW(s.manager->Mute(), MissingReference);

  // Through an engine callback the fault lands in the log and the frame goes on.
  SettingsFile f;
  AudioScene broken(f.path());
  broken.Build();
  // Cleared after Build but before the first frame, so that the missing reference is met in an
  // engine callback. The log capture has to be in place before those frames run.
  broken.manager->bgMusic = nullptr;
  engine::LogCapture log;
  broken.Frames(2);
  EXPECT_TRUE(log.Contains("bgMusic is missing"));
}
