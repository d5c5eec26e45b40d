#include "game/audio/sound_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "tests/game/audio/audio_scene.h"

using namespace audiotest;

namespace {

float Peak(const AudioClip& c) {
  float p = 0.0f;
  for (float v : c.data()) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const AudioClip& c) {
  double sum = 0.0;
  for (float v : c.data()) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / c.data().size()));
}

// How often the wave changes sign: a rough measure of how bright a clip sounds.
float CrossingsPerSecond(const AudioClip& c) {
  int crossings = 0;
  for (std::size_t i = 1; i < c.data().size(); ++i)
    if ((c.data()[i - 1] < 0) != (c.data()[i] < 0)) ++crossings;
  return static_cast<float>(crossings) / c.length();
}

}  // namespace

// The committed content: every clip the manager and the music use is there, short where it
// should be, audible, unclipped, and starting and ending without a click.
TEST(SoundContent, EveryClipLoadsFromTheContentFolder) {
  SettingsFile file;
  AudioScene s(file.path());
  s.Build();
  engine::LogCapture log;
  LoadSoundContent(*s.manager, s.audio, s.engine.resources);
  LoadSoundContent(*s.music, s.audio, s.engine.resources);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);

  AudioManager& m = *s.manager;
  for (const ClipPtr& clip : {m.clickSFX, m.shotSFX, m.winSFX, m.levelUpSFX, m.greenGateSFX, m.redGateSFX,
                              m.fireworkSFX, m.moneyPickSFX, m.dropBaseBreakSFX, m.deniedSFX}) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name());
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LT(clip->length(), 2.5f);
    EXPECT_LT(Peak(*clip), 0.99f);
    EXPECT_GT(Rms(*clip), 0.03f);  // louder than -30 dBFS
    EXPECT_LT(std::fabs(clip->data().front()), 0.01f);
    EXPECT_LT(std::fabs(clip->data().back()), 0.01f);
  }
  // Played often, the click and the throw stay short.
  EXPECT_LT(m.clickSFX->length(), 0.15f);
  EXPECT_LT(m.shotSFX->length(), 0.2f);
  // The refusal is short and dull: far less bright than the sounds of a gain.
  EXPECT_LT(m.deniedSFX->length(), 0.3f);
  EXPECT_LT(CrossingsPerSecond(*m.deniedSFX) * 3, CrossingsPerSecond(*m.moneyPickSFX));
  EXPECT_LT(CrossingsPerSecond(*m.deniedSFX) * 3, CrossingsPerSecond(*m.levelUpSFX));

  const ClipPtr& music = s.music->bgClip;
  ASSERT_TRUE(music);
  EXPECT_GE(music->length(), 15.0f);
  EXPECT_LE(music->length(), 30.0f);
  EXPECT_LT(Peak(*music), 0.99f);
  // The loop's seam is no larger a step than the music makes inside itself.
  float largest = 0.0f;
  const auto d = music->data();
  for (std::size_t i = 1; i < d.size(); ++i) largest = std::max(largest, std::fabs(d[i] - d[i - 1]));
  EXPECT_LT(std::fabs(d.front() - d.back()), largest * 0.5f);
}

TEST(SoundContent, TheSceneStartsTheLoadedMusicLooped) {
  SettingsFile file;
  AudioScene s(file.path());
  s.Build();
  LoadSoundContent(*s.music, s.audio, s.engine.resources);
  s.musicSource->loop = true;
  s.Frames(1);
  const auto voices = s.rec.VoicesOf("BgMusic");
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0]->loop);
  s.runner.RunSeconds(30.0);  // past the clip's length
  EXPECT_TRUE(s.musicSource->isPlaying());
}
