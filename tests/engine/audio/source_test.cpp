/*
 * Drives AudioSource components through an engine and compares what they report with what a
 * recording backend kept. Run advances the frames, Mix renders a stretch of the recorded timeline,
 * and Peak, At or ZeroCrossingHertz measure it, so a test can check both a voice's bookkeeping and
 * the sound that results. Times passed to Mix are on the recorder's clock, which keeps counting
 * through a test, so tests that loop over cases note rec.now() first. A few tests near the end
 * leave the fixture to cover an engine with no audio system and the choice of backend.
 */
#include <cstdlib>

#include "engine/core/log.h"
#include "tests/engine/audio/audio_fixture.h"

namespace audiotest {
namespace {

using Kind = RecordingBackend::ChangeKind;

// Adds nothing to the fixture but the suite name. gtest builds a new instance for each test, so
// the recorder's clock starts again at 0.
class Source : public AudioFixture {};

TEST_F(Source, MinusEightyDecibelsSilencesAtOnceAndZeroDecibelsIsUnity) {
  auto& sfx = MakeSource("Effects");
  auto tone = MakeTone("Tone", 440.0f, 2.0f, kRate, 0.5f);
  audio.mixer().SetFloat("SFX", -80.0f);
  sfx.PlayOneShot(tone);
  Run(0.25);
  const auto* voice = rec.VoicesOf("Tone").at(0);
  EXPECT_EQ(voice->gain, 0.0f);
  EXPECT_EQ(voice->groupName, "SFX");
  EXPECT_EQ(Peak(Mix(0.0, 0.25)), 0.0f);

  audio.mixer().SetFloat("SFX", 0.0f);  // heard from the next frame on
  Run(0.25);
  ASSERT_FALSE(voice->changes.empty());
  EXPECT_EQ(voice->changes[0].kind, Kind::Gain);
  EXPECT_EQ(voice->changes[0].value, 1.0f);
  // The level changed at 0.25; the window opens at 0.27 to leave room for the frame that carries
  // the change to the voice.
  EXPECT_NEAR(Peak(Mix(0.27, 0.5)), 0.5f, 1e-3f);

  audio.mixer().SetFloat("SFX", -80.0f);
  Run(0.25);
  EXPECT_EQ(voice->changes.back().value, 0.0f);
  // Silence is measured from the recorded time of the change, since the sound before it is still
  // at full level.
  EXPECT_EQ(Peak(Mix(voice->changes.back().time, 0.75)), 0.0f);
}

TEST_F(Source, GainIsVolumeTimesOneShotScaleTimesMixerLevel) {
  struct Case {
    float volume, scale, decibels;
    bool mute;
    float gain;
  };
  // The fifth row combines the factors: 0.5 * 0.5 * 0.1 (-20 dB) = 0.025. In the last row volume 2
  // and scale 3 are held at 1, so the gain is 1 and not 6.
  const Case cases[] = {{1, 1, 0, false, 1},
                        {0.5f, 1, 0, false, 0.5f},
                        {1, 0.5f, 0, false, 0.5f},
                        {1, 1, -6.0206f, false, 0.5f},
                        {0.5f, 0.5f, -20, false, 0.025f},
                        {1, 1, -80, false, 0},
                        {1, 1, 0, true, 0},
                        {2, 3, 0, false, 1}};
  auto level = Level("Level", 0.5f, 0.1f);
  for (const Case& c : cases) {
    auto& src = MakeSource("Speaker");
    src.SetVolume(c.volume);
    src.mute = c.mute;
    audio.mixer().SetFloat("SFX", c.decibels);
    const double start = rec.now();
    src.PlayOneShot(level, c.scale);
    // Outlasts the 0.1 s clip, so one case's sound has ended before the next case starts.
    Run(0.2);
    // Voices that have ended stay in the record, and all cases share the clip name, so the newest
    // is taken from the back.
    const auto* voice = rec.VoicesOf("Level").back();
    EXPECT_NEAR(voice->gain, c.gain, 1e-4f) << c.volume << " " << c.scale << " " << c.decibels;
    EXPECT_NEAR(At(Mix(start, start + 0.1), 0.05), 0.5f * c.gain, 1e-4f);
  }
}

TEST_F(Source, VolumeAndPitchAreHeldInRange) {
  auto& src = MakeSource("Speaker");
  // Not-a-number falls back to silence for volume but to the normal speed of 1 for pitch, further
  // down.
  const std::pair<float, float> volumes[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f},
                                             {1.0f, 1.0f},  {2.0f, 1.0f}, {NAN, 0.0f}};
  for (auto [in, held] : volumes) {
    src.SetVolume(in);
    EXPECT_EQ(src.volume(), held) << in;
  }
  const std::pair<float, float> pitches[] = {
      {1.24f, 1.24f}, {0.0f, AudioSource::kMinPitch}, {-2.0f, AudioSource::kMinPitch}, {10.0f, 3.0f}, {NAN, 1.0f}};
  for (auto [in, held] : pitches) {
    src.SetPitch(in);
    EXPECT_EQ(src.pitch(), held) << in;
  }
}

TEST_F(Source, OneShotsOverlapWhatIsPlayingAndEachOther) {
  auto& src = MakeSource("Effects");
  auto a = Level("A", 0.25f, 0.5f), b = Level("B", 0.25f, 0.5f);
  src.PlayOneShot(a);
  Run(0.1);
  src.PlayOneShot(b);
  EXPECT_EQ(src.voiceCount(), 2u);
  Run(1.0);
  const auto mix = Mix(0.0, 1.0);
  EXPECT_NEAR(At(mix, 0.05), 0.25f, 1e-5f);  // A alone
  EXPECT_NEAR(At(mix, 0.30), 0.50f, 1e-5f);  // both
  EXPECT_NEAR(At(mix, 0.55), 0.25f, 1e-5f);  // B alone
  // B started at 0.1 and lasts 0.5 s, so nothing sounds after 0.6.
  EXPECT_EQ(At(mix, 0.65), 0.0f);
  EXPECT_NEAR(rec.VoicesOf("B").at(0)->startTime, rec.VoicesOf("A").at(0)->startTime + 0.1, 1e-6);
}

TEST_F(Source, PlayRestartsOnlyTheMainClipAndLeavesOneShotsSounding) {
  auto& src = MakeSource("Effects");
  src.clip = Level("Main", 0.25f, 1.0f);
  src.PlayOneShot(Level("Shot", 0.25f, 1.0f));
  src.Play();
  Run(0.2);
  src.Play();
  Run(0.2);
  EXPECT_EQ(src.voiceCount(), 2u);
  const auto mains = rec.VoicesOf("Main");
  ASSERT_EQ(mains.size(), 2u);
  EXPECT_TRUE(mains[0]->stopped);
  // The shot lasts 1 s and only 0.4 s have run; an end time of -1 marks a voice that has not
  // ended.
  EXPECT_EQ(rec.VoicesOf("Shot").at(0)->endTime, -1.0);
  // Counted from the second Play; without the restart it would read 0.4.
  EXPECT_NEAR(src.time(), 0.2f, 1e-4f);
}

TEST_F(Source, PitchResamplesTheClip) {
  struct Case {
    float pitch;
    bool oneShot;
  };
  const Case cases[] = {{2.0f, false}, {0.5f, true}, {1.0f, true}, {1.5f, false}};
  auto tone = MakeTone("A440", 440.0f, 1.0f, kRate, 0.5f);
  for (const Case& c : cases) {
    auto& src = MakeSource("Tuned");
    src.clip = tone;
    src.SetPitch(c.pitch);
    const double start = rec.now();
    c.oneShot ? src.PlayOneShot(tone) : src.Play();
    Run(0.3);
    src.SetPitch(1.0f);  // a one-shot keeps the pitch it started with; the main clip follows
    Run(0.1);
    // The pitch changes at 0.3 after the start, so both windows keep clear of that moment. Pitch 2
    // should give 880 Hz here and pitch 0.5 should give 220 Hz.
    const auto mix = Mix(start + 0.02, start + 0.28);
    EXPECT_NEAR(ZeroCrossingHertz(mix, kRate), 440.0 * c.pitch, 440.0 * c.pitch * 0.01) << c.pitch;
    const double after = ZeroCrossingHertz(Mix(start + 0.31, start + 0.39), kRate);
    // The second window is only 0.08 s long and holds few crossings, hence a tolerance of 15 Hz
    // instead of 1 percent.
    EXPECT_NEAR(after, c.oneShot ? 440.0 * c.pitch : 440.0, 15.0) << c.pitch;
    // The 1 s tone may still have some way to run; left playing, it would be mixed into the next
    // case's window.
    src.Stop();
  }
}

TEST_F(Source, AClipAtPitchTwoEndsInHalfItsLength) {
  auto& src = MakeSource("Tuned");
  src.clip = MakeTone("A440", 440.0f, 1.0f);
  src.SetPitch(2.0f);
  src.Play();
  Run(0.45);
  EXPECT_TRUE(src.isPlaying());
  // time() is the place in the clip, not the time elapsed: 0.45 s at pitch 2 is 0.9.
  EXPECT_NEAR(src.time(), 0.9f, 1e-3f);
  Run(0.1);
  EXPECT_FALSE(src.isPlaying());
  // The end is recorded at 1.0 / 2 = 0.5 s, not at the end of the Run that passed it.
  EXPECT_NEAR(rec.VoicesOf("A440").at(0)->endTime, 0.5, 1e-6);
}

TEST_F(Source, StopEndsTheMainClipAndEveryOneShot) {
  auto& src = MakeSource("Effects");
  src.clip = Level("Loop", 0.2f, 0.25f);
  src.loop = true;
  src.Play();
  src.PlayOneShot(Level("Shot1", 0.2f, 1.0f));
  src.PlayOneShot(Level("Shot2", 0.2f, 1.0f));
  Run(0.5);
  EXPECT_TRUE(src.isPlaying());
  const double stopAt = rec.now();
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
  for (const auto& [id, r] : rec.voices()) {
    EXPECT_TRUE(r.stopped) << r.clipName;
    // Compared exactly: Stop must end the voices at the current clock time, without waiting for
    // another frame.
    EXPECT_EQ(r.endTime, stopAt);
  }
  Run(0.25);
  // At 0.45 the 0.25 s loop is in its second pass and both shots still sound, so three levels of
  // 0.2 add up to 0.6.
  EXPECT_NEAR(At(Mix(0.0, 0.75), 0.45), 0.6f, 1e-5f);
  EXPECT_EQ(Peak(Mix(stopAt, 0.75)), 0.0f);
}

TEST_F(Source, SoundRunsOnRealTimeWhileTheGameIsPaused) {
  auto& src = MakeSource("Music", "Music");
  src.clip = Level("Song", 0.1f, 0.5f);
  // Stops game time altogether, yet the 0.5 s clip must still advance and end within the 0.55 s
  // run below.
  engine.time.timeScale = 0.0f;
  src.Play();
  Run(0.25);
  EXPECT_EQ(engine.time.time, 0.0);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.25f, 1e-4f);
  Run(0.3);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Source, PauseHoldsThePlaceAndUnPauseGoesOn) {
  auto& src = MakeSource("Music", "Music");
  src.clip = Level("Song", 0.1f, 1.0f);
  src.PlayOneShot(Level("Shot", 0.1f, 1.0f));
  src.Play();
  Run(0.3);
  const double pauseAt = rec.now();
  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  Run(0.5);
  EXPECT_NEAR(src.time(), 0.3f, 1e-4f);
  EXPECT_EQ(Peak(Mix(pauseAt, rec.now())), 0.0f);  // one-shots pause with the source
  src.Play();                                      // on a paused source: resumes, does not restart
  EXPECT_TRUE(src.isPlaying());
  Run(0.2);
  // 0.3 played before the pause plus 0.2 after it; the 0.5 s spent paused do not count.
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);
  // Playing resumed at 0.8. A peak of 0.2 is the song and the shot together, so the one-shot
  // resumed too.
  EXPECT_NEAR(Peak(Mix(0.81, 1.0)), 0.2f, 1e-5f);
  Run(0.55);
  EXPECT_FALSE(src.isPlaying());
  // A restart would have made a second voice; resuming keeps the first.
  EXPECT_EQ(rec.VoicesOf("Song").size(), 1u);
}

TEST_F(Source, SetTimeSeeksOrSetsWhereTheNextPlayStarts) {
  auto& src = MakeSource("Music", "Music");
  src.clip = Level("Song", 0.1f, 1.0f);
  // With nothing playing yet, this sets where Play begins: 0.6 plus 0.1 of running gives 0.7. The
  // call after it moves a clip that is already sounding.
  src.SetTime(0.6f);
  src.Play();
  Run(0.1);
  EXPECT_NEAR(src.time(), 0.7f, 1e-4f);
  src.SetTime(0.2f);
  Run(0.1);
  EXPECT_NEAR(src.time(), 0.3f, 1e-4f);
  src.SetTime(5.0f);  // held at the end
  Run(0.05);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(Source, LoopingKeepsPlayingUntilLoopIsCleared) {
  auto& src = MakeSource("Music", "Music");
  src.clip = Level("Bar", 0.1f, 0.25f);
  src.loop = true;
  src.Play();
  Run(1.1);
  EXPECT_TRUE(src.isPlaying());
  // Four whole passes of 0.25 s make 1.0, which leaves 0.1 into the fifth.
  EXPECT_NEAR(src.time(), 0.1f, 1e-3f);
  src.loop = false;
  Run(0.3);
  EXPECT_FALSE(src.isPlaying());
  // Clearing loop lets the current pass run out, so the voice ends by itself and is not marked as
  // stopped.
  EXPECT_FALSE(rec.VoicesOf("Bar").at(0)->stopped);
}

TEST_F(Source, FinishedOneShotsGiveTheirVoicesBack) {
  auto& src = MakeSource("Effects");
  auto shot = Level("Shot", 0.1f, 0.2f);
  for (int i = 0; i < 3; ++i) src.PlayOneShot(shot);
  EXPECT_EQ(audio.voiceCount(), 3u);
  Run(0.25);
  EXPECT_EQ(audio.voiceCount(), 0u);
  EXPECT_EQ(rec.liveVoiceCount(), 0u);
  // Reaching the end of the clip differs from being cut off: stopped stays false although the
  // voices are gone.
  for (const auto* r : rec.VoicesOf("Shot")) EXPECT_FALSE(r->stopped);
}

TEST_F(Source, DestroyingASourceOrItsObjectStopsItsVoices) {
  auto& a = MakeSource("A");
  auto& b = MakeSource("B");
  // Looping clips and 2 s shots would outlast this test, so only the destruction can end them. One
  // source is destroyed as a component, the other through its object.
  for (AudioSource* s : {&a, &b}) {
    s->clip = Level("Loop", 0.1f, 0.5f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(Level("Shot", 0.1f, 2.0f));
  }
  Run(0.1);
  engine::Destroy(&a);
  engine::Destroy(&b.gameObject());
  // Destroy takes effect at the end of a frame, so frames must run before the voices can be
  // checked.
  Run(0.1);
  EXPECT_EQ(audio.voiceCount(), 0u);
  for (const auto& [id, r] : rec.voices()) EXPECT_TRUE(r.stopped) << r.sourceName << " " << r.clipName;
}

TEST_F(Source, DisablingStopsAndPlayOnAwakePlaysOnEveryEnable) {
  // The clip and playOnAwake must be set by the time the source is enabled, so they are given
  // inside the function passed to Instantiate; no Play call follows.
  auto* src = engine.Instantiate([&] {
    auto& s = engine.CreateObject("Jingle").AddComponent<AudioSource>();
    s.clip = Level("Jingle", 0.1f, 1.0f);
    s.playOnAwake = true;
    return &s;
  });
  EXPECT_TRUE(src->isPlaying());
  Run(0.2);
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(rec.VoicesOf("Jingle").at(0)->stopped);
  src->gameObject().SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  // Enabling again starts from the beginning rather than from the 0.2 s reached before.
  EXPECT_NEAR(src->time(), 0.0f, 1e-6f);
}

TEST_F(Source, VoiceLimitReplacesTheOldestOneShotAndRefusesWhenOnlyMainClipsPlay) {
  audio.SetMaxVoices(2);
  auto& fx = MakeSource("Effects");
  fx.PlayOneShot(Level("First", 0.1f, 1.0f));
  fx.PlayOneShot(Level("Second", 0.1f, 1.0f));
  fx.PlayOneShot(Level("Third", 0.1f, 1.0f));
  EXPECT_EQ(audio.voiceCount(), 2u);
  EXPECT_EQ(audio.voicesStolen(), 1u);
  EXPECT_TRUE(rec.VoicesOf("First").at(0)->stopped);
  // Frees both voices so that the main clips below meet an empty limit of two.
  fx.Stop();

  AudioSource* loops[3];
  engine::LogCapture log;
  // The reference to the pointer is what fills the array; a plain copy would leave loops unset.
  for (auto*& s : loops) {
    s = &MakeSource("Loop");
    s->clip = Level("Loop", 0.1f, 1.0f);
    s->loop = true;
    s->Play();
  }
  EXPECT_TRUE(loops[0]->isPlaying() && loops[1]->isPlaying());
  // The first two loops hold both voices. A main clip is not replaced to make room, so the third
  // Play is refused and logged.
  EXPECT_FALSE(loops[2]->isPlaying());
  EXPECT_EQ(audio.voicesRefused(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'Loop' is not played"));
}

TEST_F(Source, MisuseIsLoggedWithTheObjectAndPlaysNothing) {
  auto& src = MakeSource("Speaker");
  engine::LogCapture log;
  src.Play();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "'Speaker': Play with no clip"));
  src.PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "'Speaker': PlayOneShot with no clip"));
  src.SetEnabled(false);
  src.PlayOneShot(Level("Shot", 0.1f, 0.1f));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "disabled source"));
  EXPECT_EQ(audio.voiceCount(), 0u);
  // Looks at the record as well as the live count: a voice that started and was then stopped would
  // still be listed there.
  EXPECT_TRUE(rec.voices().empty());
}

TEST(SourceWithoutSystem, SaysOnceThatNothingPlays) {
  engine::Engine engine;
  auto& src = engine.CreateObject("Lonely").AddComponent<AudioSource>();
  src.clip = Level("Beep", 0.1f, 0.1f);
  engine::LogCapture log;
  src.Play();
  src.Play();
  src.PlayOneShot(src.clip);
  EXPECT_FALSE(src.isPlaying());
  // Three calls to play give one error, so a game without sound does not fill its log.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("'Lonely': the engine has no AudioSystem"));
}

TEST_F(Source, TheRecordedMixIsWrittenAsAReadableWav) {
  auto& src = MakeSource("Effects");
  src.PlayOneShot(Level("Half", 0.5f, 0.5f));
  Run(1.0);
  const std::string path = testing::TempDir() + "/mix.wav";
  ASSERT_TRUE(rec.WriteMix(path, 22050, 1));
  auto mix = LoadWavFile(path);
  ASSERT_TRUE(mix);
  EXPECT_NEAR(mix->samples(), 22050, 1);  // the clock is a sum of float frame times
  // A quarter of the file is 0.25 s, inside the 0.5 s clip; three quarters is 0.75 s, after its
  // end.
  EXPECT_NEAR(mix->Sample(22050 / 4, 0), 0.5f, 1e-4f);
  EXPECT_EQ(mix->Sample(22050 * 3 / 4, 0), 0.0f);
}

TEST(AudioModes, NamesAndTheEnvironmentChooseTheBackend) {
  EXPECT_EQ(ParseAudioMode("openal"), AudioMode::OpenAL);
  EXPECT_EQ(ParseAudioMode("record"), AudioMode::Record);
  EXPECT_EQ(ParseAudioMode("off"), AudioMode::Off);
  // Mode names are matched with their case.
  EXPECT_FALSE(ParseAudioMode("OpenAL"));

  // Clears any value inherited from the shell, which would otherwise override the default that the
  // argument selects.
  unsetenv("TIMBER_AUDIO");
  EXPECT_EQ(ChooseAudioMode(true), AudioMode::Record);
  EXPECT_EQ(ChooseAudioMode(false), AudioMode::OpenAL);
  setenv("TIMBER_AUDIO", "off", 1);
  EXPECT_EQ(ChooseAudioMode(false), AudioMode::Off);
  engine::LogCapture log;
  setenv("TIMBER_AUDIO", "loud", 1);
  // An unknown name is reported and falls back to the same default as an unset variable.
  EXPECT_EQ(ChooseAudioMode(true), AudioMode::Record);
  EXPECT_TRUE(log.Contains("TIMBER_AUDIO=loud"));
  // The environment belongs to the whole process, so a value left here would reach later tests.
  unsetenv("TIMBER_AUDIO");
}

TEST(AudioModes, OffTimesVoicesButKeepsNothing) {
  engine::Engine engine;
  auto& audio = AudioSystem::Add(engine, AudioMode::Off);
  EXPECT_STREQ(audio.backend().name(), "off");
  auto& src = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  src.clip = Level("Beep", 0.1f, 0.2f);
  src.Play();
  engine::HeadlessRunner runner(engine);
  runner.RunFrames(6);
  // The 0.2 s clip must still play after 6 frames and be over after 18, so the voice is timed even
  // though the record stays empty.
  EXPECT_TRUE(src.isPlaying());
  runner.RunFrames(12);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(audio.recording()->voices().empty());
}

}  // namespace
}  // namespace audiotest
