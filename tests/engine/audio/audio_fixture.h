#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"

namespace audiotest {

using namespace engine::audio;

constexpr int kRate = 44100;

// An engine with the recording backend, stepped at 60 frames a second.
class AudioFixture : public testing::Test {
 protected:
  AudioFixture()
      : audio(engine.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>())),
        rec(*audio.recording()),
        runner(engine) {}

  AudioSource& MakeSource(const char* name, const char* group = "SFX") {
    auto& src = engine.CreateObject(name).AddComponent<AudioSource>();
    if (group) src.outputAudioMixerGroup = audio.Group(group);
    return src;
  }
  void Run(double seconds) { runner.RunFrames(static_cast<std::uint64_t>(std::lround(seconds * 60.0))); }
  std::vector<float> Mix(double from, double to) const { return rec.Render(kRate, 1, from, to); }

  engine::Engine engine;
  AudioSystem& audio;
  RecordingBackend& rec;
  engine::HeadlessRunner runner;
};

// A clip that holds one value throughout: overlapping clips then add up visibly.
inline ClipPtr Level(const char* name, float value, float seconds) {
  return AudioClip::Create(name, 1, kRate, std::vector<float>(static_cast<std::size_t>(seconds * kRate), value));
}

inline float Peak(std::span<const float> s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

// Frequency of a tone from its sign changes: two per period.
inline double ZeroCrossingHertz(std::span<const float> s, int rate) {
  int crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
  return crossings / 2.0 / (static_cast<double>(s.size()) / rate);
}

// The mix value at one moment (mono).
inline float At(const std::vector<float>& mix, double seconds) {
  return mix[static_cast<std::size_t>(seconds * kRate)];
}

}  // namespace audiotest
