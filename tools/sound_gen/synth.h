#pragma once
#include <cstdint>
#include <vector>

// Small synthesis kit: oscillators with phase in cycles, envelopes, seeded noise and filters.
// Everything is mono at one rate; nothing depends on the clock or the machine's random source.
namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Samples = std::vector<float>;

int FramesOf(double seconds);
double MidiHz(double note);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next();
  // Uniform in [lo, hi).
  double Range(double lo, double hi);

 private:
  std::uint32_t state_;
};

float Sine(double phase);
// Band-limited by summing harmonics below `ceilingHz` (and below Nyquist).
float Saw(double phase, double hz, double ceilingHz = 9000.0);
float Square(double phase, double hz, double ceilingHz = 9000.0);
float Triangle(double phase);

// Attack and release ramps around a sustained middle; 0 outside [0, length].
float Gate(double t, double length, double attack, double release);
float Decay(double t, double tau);

// One-pole smoothing: low() follows the input, high() is what it leaves out.
class OnePole {
 public:
  void SetCutoff(double hz);
  float Low(float x);
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1.0f, z_ = 0.0f;
};

// The common two-pole filters (cookbook forms), retunable per sample.
class Biquad {
 public:
  void LowPass(double hz, double q);
  void BandPass(double hz, double q);
  float Process(float x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `part` into `out` starting at `atSeconds`; with `wrap` the overhang comes round to the start.
void Mix(Samples& out, const Samples& part, double atSeconds, float gain = 1.0f, bool wrap = false);
// Scales so the largest magnitude is `peak`.
void Normalize(Samples& s, float peak);
// Short ramps at both ends so a clip starts and stops without a click.
void FadeEdges(Samples& s, double inSeconds, double outSeconds);

}  // namespace soundgen
