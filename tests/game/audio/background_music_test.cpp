#include "game/audio/background_music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/audio/audio_scene.h"

using namespace audiotest;

namespace {

struct FadeTest : testing::Test {
  engine::Engine engine;
  AudioSystem& audio = engine.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>());
  RecordingBackend& rec = *audio.recording();
  engine::HeadlessRunner runner{engine};  // 60 frames a second
  BackgroundMusic* music = nullptr;

  void SetUp() override {
    music = engine.Instantiate([&] {
      auto& obj = engine.CreateObject("Music");
      auto& m = obj.AddComponent<BackgroundMusic>();
      m.source = &obj.AddComponent<AudioSource>();
      m.bgClip = Clip("BgMusic", 30.0f);
      return &m;
    });
    runner.Step();  // so the last frame lasted 1/60 s
  }
  float Volume() const { return music->source->volume(); }

  struct Steps {
    int count = 0;
    std::vector<std::uint64_t> frames;  // the frames in which the volume moved
  };
  // Frames the runner for `frames` frames and notes every change of volume.
  Steps Watch(int frames) {
    Steps s;
    float before = Volume();
    for (int i = 0; i < frames; ++i) {
      runner.Step();
      if (Volume() != before) {
        ++s.count;
        s.frames.push_back(runner.framesRun());
      }
      before = Volume();
    }
    return s;
  }
};

constexpr float kStep = 0.25f / 60.0f;  // rate x frame duration

}  // namespace

TEST_F(FadeTest, FadeInAtSixtyFramesTakesAboutOneHundredTwentySteps) {
  music->StartFadeIn(0.5f, 0.25f);
  // The first step is taken at once.
  EXPECT_NEAR(Volume(), kStep, 1e-6f);
  const Steps s = Watch(400);
  const int total = s.count + 1;
  EXPECT_GE(total, 120);
  EXPECT_LE(total, 121);
  // A 0.02 s wait outlasts one 1/60 s frame: the steps come every second frame.
  for (std::size_t i = 1; i < s.frames.size(); ++i) ASSERT_EQ(s.frames[i] - s.frames[i - 1], 2u);
  EXPECT_GE(Volume(), 0.5f);
  EXPECT_LT(Volume(), 0.5f + kStep + 1e-5f);
  // Playing from volume 0 throughout, on its own clip.
  EXPECT_TRUE(music->source->isPlaying());
  EXPECT_EQ(rec.VoicesOf("BgMusic").size(), 1u);
  EXPECT_EQ(rec.VoicesOf("BgMusic")[0]->gain, 0.0f);
}

TEST_F(FadeTest, TheRateIsScaledByTheLastFrameNotByTheWait) {
  runner.SetFrameSeconds(0.05f);
  runner.Step();
  music->StartFadeIn(1.0f, 0.5f);
  EXPECT_NEAR(Volume(), 0.025f, 1e-6f);
  runner.Step();  // 0.05 s passes the 0.02 s wait: one step of 0.5 x 0.05
  EXPECT_NEAR(Volume(), 0.05f, 1e-6f);
}

TEST_F(FadeTest, NoClipStartsNothing) {
  music->bgClip = nullptr;
  music->source->SetVolume(0.7f);
  music->StartFadeIn(0.5f, 0.25f);
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  Watch(10);
  EXPECT_EQ(Volume(), 0.7f);
  EXPECT_FALSE(music->source->isPlaying());
  EXPECT_TRUE(rec.voices().empty());
}

TEST_F(FadeTest, AReachedEndEndsTheFadeAtOnce) {
  music->StartFadeIn(0.0f, 0.25f);  // starts from 0, which is not below 0
  EXPECT_TRUE(music->source->isPlaying());
  music->StartFadeOut(0.25f);  // the source is silent already
  runner.Step();               // finished routines are swept at the frame's routine phase
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  EXPECT_EQ(Watch(20).count, 0);
  EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(FadeTest, FadeOutEndsAtZeroStillPlaying) {
  music->StartMe();
  ASSERT_TRUE(music->source->isPlaying());
  EXPECT_EQ(Volume(), 1.0f);
  music->StartFadeOut(0.25f);
  const Steps s = Watch(600);
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_GE(s.count + 1, 240);
  EXPECT_LE(s.count + 1, 241);
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  EXPECT_TRUE(music->source->isPlaying());
  music->StopMusic();
  EXPECT_FALSE(music->source->isPlaying());
}

TEST_F(FadeTest, RateZeroNeverMovesNorEnds) {
  music->StartFadeIn(0.5f, 0.0f);
  EXPECT_EQ(Watch(300).count, 0);
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_EQ(engine.scheduler().routineCount(), 1u);
}

TEST_F(FadeTest, FadesStartedTogetherPullAgainstEachOther) {
  // Equal rates: each step of one is undone by the other's, and neither ever ends.
  music->StartFadeIn(0.5f, 0.25f);
  music->StartFadeOut(0.25f);
  float highest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    runner.Step();
    highest = std::max(highest, Volume());
  }
  EXPECT_LE(highest, kStep + 1e-6f);
  EXPECT_EQ(engine.scheduler().routineCount(), 2u);
}

TEST_F(FadeTest, AFasterFadeInWinsThenTheFadeOutTakesTheVolumeDown) {
  music->StartFadeIn(0.5f, 1.0f);
  music->StartFadeOut(0.25f);
  float highest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    runner.Step();
    highest = std::max(highest, Volume());
  }
  EXPECT_GE(highest, 0.5f);
  EXPECT_EQ(Volume(), 0.0f);
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(FadeTest, AFadeEndsWithItsObject) {
  music->StartFadeIn(0.5f, 0.25f);
  EXPECT_EQ(engine.scheduler().routineCount(), 1u);
  music->SetEnabled(false);
  runner.Step();
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(FadeTest, TheMusicSourceIsHeardUnderTheMusicLevel) {
  music->StartMe();
  EXPECT_EQ(rec.VoicesOf("BgMusic").back()->groupName, "Music");
}
