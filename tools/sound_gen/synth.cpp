/*
 * Supplies the building blocks that recipes combine sample by sample: oscillators, envelopes,
 * noise and filters, plus whole-clip mixing and levelling. Oscillators and envelopes are pure
 * functions, so the caller keeps the phase and time. Noise and the filters carry state from one
 * call to the next, so each sound needs its own instance and must feed it samples in order.
 */
#include "tools/sound_gen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880. Fractions are allowed, which lets a
// pitch bend smoothly.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Noise::Next() {
  // xorshift32: the same numbers on every machine, unlike the standard distributions.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
}

double Noise::Range(double lo, double hi) { return lo + (Next() * 0.5 + 0.5) * (hi - lo); }

float Sine(double phase) { return static_cast<float>(std::sin(2.0 * kPi * phase)); }

namespace {
int HarmonicsBelow(double hz, double ceilingHz) {
  // Staying under 0.45 of the rate, 9922.5 Hz, keeps harmonics from folding back as false tones.
  // At 233 Hz with a 2500 Hz ceiling the result is 10; a very high note still keeps its
  // fundamental.
  const double top = std::min(ceilingHz, kRate * 0.45);
  return std::max(1, static_cast<int>(top / std::max(hz, 1.0)));
}
}  // namespace

float Saw(double phase, double hz, double ceilingHz) {
  const int n = std::min(HarmonicsBelow(hz, ceilingHz), 48);
  double sum = 0.0;
  for (int k = 1; k <= n; ++k) sum += std::sin(2.0 * kPi * phase * k) / k;
  return static_cast<float>(sum * (2.0 / kPi));
}

float Square(double phase, double hz, double ceilingHz) {
  const int n = std::min(HarmonicsBelow(hz, ceilingHz), 48);
  double sum = 0.0;
  // A square wave holds odd harmonics only, so a limit of 10 sums 1, 3, 5, 7 and 9.
  for (int k = 1; k <= n; k += 2) sum += std::sin(2.0 * kPi * phase * k) / k;
  return static_cast<float>(sum * (4.0 / kPi));
}

float Triangle(double phase) {
  const double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float Gate(double t, double length, double attack, double release) {
  if (t < 0.0 || t > length) return 0.0f;
  double g = 1.0;
  if (attack > 0.0 && t < attack) g = t / attack;
  // Taking the smaller ramp keeps short sounds, whose attack and release overlap, from jumping.
  if (release > 0.0 && t > length - release) g = std::min(g, (length - t) / release);
  return static_cast<float>(g);
}

float Decay(double t, double tau) { return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }

void OnePole::SetCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kRate)); }

float OnePole::Low(float x) {
  z_ += a_ * (x - z_);
  return z_;
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(double hz, double q) {
  // The cap keeps w below half a turn, where these formulas hold. Neither setter clears the stored
  // samples, so a filter can be retuned in mid-sound.
  const double w = 2.0 * kPi * std::min(hz, kRate * 0.45) / kRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double hz, double q) {
  const double w = 2.0 * kPi * std::min(hz, kRate * 0.45) / kRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value must be shifted first, or both slots would hold the newest sample.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void Mix(Samples& out, const Samples& part, double atSeconds, float gain, bool wrap) {
  const long start = std::lround(atSeconds * kRate);
  const long n = static_cast<long>(out.size());
  for (std::size_t i = 0; i < part.size(); ++i) {
    long at = start + static_cast<long>(i);
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with n = 10, -3 becomes 7.
    if (wrap) at = ((at % n) + n) % n;
    if (at < 0 || at >= n) continue;
    out[static_cast<std::size_t>(at)] += part[i] * gain;
  }
}

void Normalize(Samples& s, float peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  // A silent clip stays as it is, which also avoids dividing by zero.
  if (top <= 0.0f) return;
  for (float& v : s) v *= peak / top;
}

void FadeEdges(Samples& s, double inSeconds, double outSeconds) {
  // Clamped so a ramp longer than the clip stays inside it. Each ramp begins at factor 0, making
  // the outermost samples exactly zero.
  const int in = std::min<int>(FramesOf(inSeconds), static_cast<int>(s.size()));
  const int out = std::min<int>(FramesOf(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace soundgen
