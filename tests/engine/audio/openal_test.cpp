#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/engine.h"

namespace {

using namespace engine::audio;
using Clock = std::chrono::steady_clock;

// Runs frames in step with the wall clock, as a window would, until `done` or `limit` seconds.
template <typename Done>
double StepUntil(engine::Engine& engine, Done done, double limit) {
  const auto start = Clock::now();
  auto last = start;
  while (!done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto now = Clock::now();
    engine.Step(std::chrono::duration<float>(now - last).count());
    last = now;
    if (std::chrono::duration<double>(now - start).count() > limit) break;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// OpenAL's silent driver unless ALSOFT_DRIVERS names another: the suite makes no noise and
// runs where no sound card is. Must be set before the process first calls OpenAL.
TEST(OpenAL, PlaysAClipToItsEndOnTheDevice) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string why;
  auto backend = OpenALBackend::Open(&why);
  if (!backend) GTEST_SKIP() << "no OpenAL device: " << why;
  OpenALBackend* al = backend.get();

  engine::Engine engine;
  auto& audio = engine.AddSystem<AudioSystem>(std::move(backend));
  auto& src = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  src.outputAudioMixerGroup = audio.Group("SFX");
  src.clip = MakeTone("Beep", 660.0f, 0.3f, 22050, 0.2f, 2);
  src.Play();
  src.PlayOneShot(MakeTone("Blip", 880.0f, 0.1f), 0.5f);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 2u);
  EXPECT_EQ(al->bufferCount(), 2u);

  audio.mixer().SetFloat("SFX", -80.0f);  // silence on the device must not stop the clock
  StepUntil(
      engine, [&] { return src.time() >= 0.1f; }, 2.0);
  src.Pause();
  const float held = src.time();
  StepUntil(
      engine, [] { return false; }, 0.1);
  EXPECT_FLOAT_EQ(src.time(), held);
  src.UnPause();

  const double took = StepUntil(
      engine, [&] { return !src.isPlaying(); }, 3.0);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_GT(took, 0.1);
  EXPECT_EQ(audio.voiceCount(), 0u);

  src.clip.reset();  // the last holder of both clips lets their buffers go within a second
  StepUntil(
      engine, [&] { return al->bufferCount() == 0; }, 2.0);
  EXPECT_EQ(al->bufferCount(), 0u);
}

}  // namespace
