#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/sound_gen/sounds.h"

namespace soundgen {
namespace {

// A struck, bell-like tone: partials at `ratios` of `hz`, higher ones dying faster.
Samples Bell(double hz, double seconds, double tau, std::initializer_list<double> ratios, double bright = 0.5) {
  Samples s(FramesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0, amp = 1.0;
    for (double r : ratios) {
      v += amp * Sine(hz * r * t) * Decay(t, tau / r);
      amp *= bright;
    }
    s[i] = static_cast<float>(v) * Gate(t, seconds, 0.002, 0.01);
  }
  return s;
}

// A brassy note: a saw through a low-pass that opens with the attack and closes as it fades.
Samples Brass(double hz, double seconds, double cutoff) {
  Samples s(FramesOf(seconds));
  Biquad lp;
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = Gate(t, seconds, 0.015, 0.08) * (0.75 + 0.25 * Decay(t, 0.08));
    lp.LowPass(hz + cutoff * env, 0.8);
    phase += hz * (1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.2)) / kRate;
    s[i] = lp.Process(0.6f * Saw(phase, hz) + 0.4f * Sine(phase)) * static_cast<float>(env);
  }
  return s;
}

// A damped resonance, the ring of a struck piece of wood.
Samples Knock(double hz, double tau, double seconds) {
  Samples s(FramesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = Sine(hz * t) * Decay(t, tau);
  }
  return s;
}

// A burst of band-passed noise.
Samples Burst(std::uint32_t seed, double seconds, double hz, double q, double tau) {
  Noise n(seed);
  Biquad bp;
  bp.BandPass(hz, q);
  Samples s(FramesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = bp.Process(n.Next()) * Decay(t, tau) * Gate(t, seconds, 0.0005, seconds * 0.3);
  }
  return s;
}

// A tone whose pitch slides from `fromHz` to `toHz` exponentially over its length.
Samples Glide(double fromHz, double toHz, double seconds, double tau) {
  Samples s(FramesOf(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += fromHz * std::pow(toHz / fromHz, t / seconds) / kRate;
    s[i] = Sine(phase) * Decay(t, tau) * Gate(t, seconds, 0.001, seconds * 0.3);
  }
  return s;
}

Samples Finish(Samples s, float peak, double fadeOut = 0.01) {
  Normalize(s, peak);
  FadeEdges(s, 0.001, fadeOut);
  return s;
}

}  // namespace

Samples Click() {
  Samples s(FramesOf(0.06));
  Noise n(11);
  OnePole hp;
  hp.SetCutoff(3000.0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = 0.8f * Sine(1700.0 * t) * Decay(t, 0.012) + 0.35f * Sine(2600.0 * t) * Decay(t, 0.006) +
           0.3f * hp.High(n.Next()) * Decay(t, 0.002);
  }
  return Finish(s, 0.5f);
}

Samples Shot() {
  // A quick whoosh: noise whose band falls as it passes, with a soft low snap at the release.
  const double len = 0.12;
  Samples s(FramesOf(len));
  Noise n(23);
  Biquad bp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    bp.BandPass(2600.0 * std::pow(700.0 / 2600.0, t / len), 1.6);
    const double env = std::sin(kPi * std::min(1.0, t / len)) * Decay(t, 0.07);
    s[i] = bp.Process(n.Next()) * static_cast<float>(env);
  }
  Mix(s, Glide(260.0, 140.0, 0.06, 0.02), 0.0, 0.25f);
  return Finish(s, 0.3f);
}

Samples Win() {
  Samples s(FramesOf(1.6));
  const double g4 = MidiHz(67), c5 = MidiHz(72), e5 = MidiHz(76), g5 = MidiHz(79), c6 = MidiHz(84);
  Mix(s, Brass(g4, 0.13, 2500), 0.00);
  Mix(s, Brass(c5, 0.13, 2500), 0.12);
  Mix(s, Brass(e5, 0.13, 2500), 0.24);
  Mix(s, Brass(g5, 0.26, 2500), 0.36);
  Mix(s, Brass(e5, 0.12, 2500), 0.62);
  // The held chord, with a bell on top for shine.
  for (double hz : {c5, e5, g5}) Mix(s, Brass(hz, 0.86, 2000), 0.74, 0.6f);
  Mix(s, Brass(c6, 0.86, 2500), 0.74, 0.8f);
  Mix(s, Bell(c6 * 2.0, 0.8, 0.35, {1.0, 2.0, 3.0}), 0.74, 0.25f);
  return Finish(s, 0.6f, 0.05);
}

Samples LevelUp() {
  Samples s(FramesOf(0.75));
  const int notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) Mix(s, Bell(MidiHz(notes[i]), 0.75 - i * 0.07, 0.22, {1.0, 2.0, 3.0}), i * 0.07);
  Mix(s, Glide(420.0, 1700.0, 0.36, 0.25), 0.0, 0.25f);
  return Finish(s, 0.6f, 0.04);
}

Samples GreenGate() {
  // Bright: high chimes a fifth apart, rising.
  Samples s(FramesOf(0.45));
  Mix(s, Bell(MidiHz(81), 0.45, 0.16, {1.0, 2.0, 4.0}, 0.45), 0.0);
  Mix(s, Bell(MidiHz(88), 0.37, 0.18, {1.0, 2.0, 4.0}, 0.45), 0.08);
  return Finish(s, 0.55f, 0.03);
}

Samples RedGate() {
  // Gloomy: a low minor third sinking a semitone, dark and muffled.
  const double len = 0.55;
  Samples s(FramesOf(len));
  Biquad lp;
  lp.LowPass(700.0, 0.7);
  double pRoot = 0.0, pThird = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double bend = t < 0.18 ? 0.0 : -1.0 * std::min(1.0, (t - 0.18) / 0.06);
    const double root = MidiHz(55 + bend), third = MidiHz(58 + bend) * 1.003;
    pRoot += root / kRate;
    pThird += third / kRate;
    const double env = Gate(t, len, 0.01, 0.15) * (0.6 + 0.4 * Decay(t, 0.2));
    const float v = 0.5f * Saw(pRoot, root, 2000) + 0.4f * Saw(pThird, third, 2000) + 0.4f * Sine(pRoot * 0.5);
    s[i] = lp.Process(v) * static_cast<float>(env);
  }
  return Finish(s, 0.5f, 0.04);
}

Samples Firework() {
  const double len = 1.9;
  Samples s(FramesOf(len));
  // The rising whistle.
  Samples whistle(FramesOf(0.5));
  double phase = 0.0;
  for (std::size_t i = 0; i < whistle.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += (900.0 + 1300.0 * t / 0.5 + 25.0 * std::sin(2.0 * kPi * 14.0 * t)) / kRate;
    whistle[i] = Sine(phase) * Gate(t, 0.5, 0.05, 0.04);
  }
  Mix(s, whistle, 0.0, 0.18f);
  // Two bursts: a low boom with a noisy blast, then the crackle of the sparks.
  Noise n(37);
  for (const double at : {0.5, 1.05}) {
    const float size = at < 1.0 ? 1.0f : 0.6f;
    Mix(s, Glide(110.0, 38.0, 0.5, 0.18), at, 0.7f * size);
    Mix(s, Burst(static_cast<std::uint32_t>(at * 1000), 0.5, 900.0, 0.5, 0.12), at, 0.9f * size);
    for (int k = 0; k < 45; ++k) {
      const double when = at + 0.08 + n.Range(0.0, 1.0) * n.Range(0.0, 1.0) * 1.0;
      const float gain = size * static_cast<float>(0.5 * std::exp(-(when - at) / 0.5));
      Mix(s, Burst(100 + k + static_cast<std::uint32_t>(at * 10), 0.015, n.Range(2500, 6000), 1.2, 0.003), when, gain);
    }
  }
  return Finish(s, 0.6f, 0.1);
}

Samples MoneyPick() {
  // Two quick metallic pings, the second higher and ringing.
  Samples s(FramesOf(0.32));
  Mix(s, Bell(MidiHz(88), 0.08, 0.05, {1.0, 2.4, 4.1}, 0.35), 0.0, 0.8f);
  Mix(s, Bell(MidiHz(93), 0.26, 0.1, {1.0, 2.4, 4.1}, 0.35), 0.065);
  return Finish(s, 0.45f, 0.03);
}

Samples DropBaseBreak() {
  const double len = 0.38;
  Samples s(FramesOf(len));
  // The first crack and the thud of the box giving way.
  Mix(s, Burst(51, 0.03, 2500.0, 0.4, 0.006), 0.0, 1.0f);
  Mix(s, Glide(120.0, 55.0, 0.2, 0.06), 0.0, 0.9f);
  // Boards splitting one after another, each ringing at its own pitch.
  const double at[] = {0.0, 0.035, 0.08, 0.14, 0.21};
  const double ring[] = {310.0, 540.0, 420.0, 780.0, 620.0};
  for (int i = 0; i < 5; ++i) {
    const float fall = 1.0f - 0.15f * i;
    Mix(s, Knock(ring[i], 0.035, 0.2), at[i], 0.5f * fall);
    Mix(s, Knock(ring[i] * 2.3, 0.015, 0.1), at[i], 0.25f * fall);
    Mix(s, Burst(60 + i, 0.05, 1800.0 + 300.0 * i, 1.0, 0.012), at[i], 0.6f * fall);
  }
  // Splinters settling.
  Noise n(71);
  for (int k = 0; k < 14; ++k) {
    const double when = 0.12 + n.Range(0.0, 0.22);
    Mix(s, Burst(80 + k, 0.01, n.Range(2000, 4500), 1.5, 0.002), when, 0.25f * static_cast<float>(1.0 - when / len));
  }
  return Finish(s, 0.55f, 0.05);
}

Samples Denied() {
  // Dull on purpose: two muffled knocks a little apart, the second lower, with no ring to them. The
  // harmonics stay under a low-pass that still lets a phone's small speaker carry them.
  const double len = 0.24;
  Samples s(FramesOf(len));
  for (const auto& [at, hz] : {std::pair{0.0, 233.0}, std::pair{0.1, 175.0}}) {
    Samples knock(FramesOf(0.12));
    Biquad lp;
    lp.LowPass(950.0, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < knock.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      phase += hz * (1.0 - 0.2 * t / 0.12) / kRate;
      knock[i] = lp.Process(Square(phase, hz, 2500.0)) * Decay(t, 0.04) * Gate(t, 0.12, 0.002, 0.03);
    }
    Mix(s, knock, at, at == 0.0 ? 1.0f : 0.85f);
  }
  return Finish(s, 0.5f, 0.03);
}

}  // namespace soundgen
