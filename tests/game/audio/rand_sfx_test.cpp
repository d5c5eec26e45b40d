/*
 * Checks how RandSFX chooses clips and pitches by playing it repeatedly and reading the recorded
 * voices. Make builds a crate with numbered clips, and LastIndex turns the newest voice's clip
 * name back into its number, so that successive choices can be compared. No frames are run, since
 * a play is recorded at once.
 */
#include "game/audio/rand_sfx.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/audio/audio_scene.h"

using namespace audiotest;

namespace {

struct RandSFXTest : testing::Test {
  engine::Engine engine;
  AudioSystem& audio = engine.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>());
  RecordingBackend& rec = *audio.recording();

  // Each call adds another crate and leaves the earlier ones in the engine.
  RandSFX& Make(int clipCount) {
    return *engine.Instantiate([&] {
      auto& obj = engine.CreateObject("Crate");
      auto& r = obj.AddComponent<RandSFX>();
      r.source = &obj.AddComponent<AudioSource>();
      for (int i = 0; i < clipCount; ++i) r.clips.push_back(Clip("Hit" + std::to_string(i)));
      return &r;
    });
  }
  // The clip index of the newest voice.
  int LastIndex() const {
    // The highest key belongs to the newest voice. At least one voice must exist, or there is no
    // element to read.
    const auto& last = rec.voices().rbegin()->second;
    // Skips the three letters of "Hit", so "Hit2" gives 2; the names set in Make must keep that
    // form.
    return std::stoi(last.clipName.substr(3));
  }
};

}  // namespace

TEST_F(RandSFXTest, NeverRepeatsAndNeverStartsWithTheFirstClip) {
  for (int clips : {2, 3, 5}) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << clips << " clips, seed " << seed);
      // A fixed seed for each round lets a failure be repeated from the traced clip count and
      // seed.
      engine.random.Seed(seed);
      RandSFX& r = Make(clips);
      r.PlayRandom();
      int previous = LastIndex();
      // A new crate acts as if clip 0 had just played. With two clips the order is therefore
      // forced: 1, 0, 1, 0.
      ASSERT_NE(previous, 0);
      EXPECT_EQ(r.prevIndex, previous);
      EXPECT_EQ(r.source->clip, r.clips[previous]);
      for (int i = 0; i < 30; ++i) {
        r.PlayRandom();
        const int now = LastIndex();
        ASSERT_NE(now, previous);
        ASSERT_GE(now, 0);
        ASSERT_LT(now, clips);
        previous = now;
      }
    }
  }
}

TEST_F(RandSFXTest, EveryClipComesUpAndPitchStaysInItsRange) {
  RandSFX& r = Make(4);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 400; ++i) {
    r.PlayRandom();
    ++seen[LastIndex()];
    const auto& v = rec.voices().rbegin()->second;
    ASSERT_GE(v.pitch, 0.84f);
    ASSERT_LE(v.pitch, 1.24f);
    ASSERT_TRUE(v.oneShot);
    ASSERT_EQ(v.groupName, "SFX");
  }
  // 400 plays over four clips average 100 each, so a bound of 40 leaves room for chance.
  for (int n : seen) EXPECT_GT(n, 40);
}

TEST_F(RandSFXTest, OneClipAlwaysPlaysThatClip) {
  RandSFX& r = Make(1);
  // With a single clip there is no other to change to, so the repeat is allowed.
  for (int i = 0; i < 5; ++i) r.PlayRandom();
  EXPECT_EQ(rec.VoicesOf("Hit0").size(), 5u);
  EXPECT_EQ(r.prevIndex, 0);
}

TEST_F(RandSFXTest, PlayUsesTheFirstClipAtAVariedPitch) {
  RandSFX& r = Make(3);
  std::set<float> pitches;
  for (int i = 0; i < 20; ++i) {
    r.Play();
    const auto& v = rec.voices().rbegin()->second;
    EXPECT_EQ(v.clipName, "Hit0");
    EXPECT_GE(v.pitch, 0.84f);
    EXPECT_LE(v.pitch, 1.24f);
    pitches.insert(v.pitch);
  }
  // 20 plays need at least 11 different pitches: a fixed pitch fails, while a few equal draws
  // pass.
  EXPECT_GT(pitches.size(), 10u);
  EXPECT_EQ(r.prevIndex, 0);
}

TEST_F(RandSFXTest, NoClipsIsLoggedAndPlaysNothing) {
  RandSFX& r = Make(0);
  engine::LogCapture log;
  r.PlayRandom();
  r.Play();
  // With an empty list neither call throws; an error naming the object is logged instead.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "RandSFX on 'Crate': clips is empty"));
  EXPECT_TRUE(rec.voices().empty());
}
