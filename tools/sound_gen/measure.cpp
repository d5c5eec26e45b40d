/*
 * Reduces a clip to a few level and tone figures and formats them as text. Measure gathers peak,
 * mean, power and clipping in one pass, then calls Centroid for a brightness estimate. Describe
 * only prints what Measure stored, adding the seam figures for loops.
 */
#include "tools/sound_gen/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace soundgen {
namespace {

// Silence has no logarithm, so it reads as -999 rather than minus infinity; 0.5 gives about -6.02.
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -999.0; }

// Power-weighted mean frequency over Hann windows of the first few seconds.
double Centroid(std::span<const float> s, int rate) {
  constexpr int kN = 1024;
  constexpr double kTwoPi = 6.283185307179586;
  std::vector<double> win(kN);
  for (int i = 0; i < kN; ++i) win[i] = 0.5 - 0.5 * std::cos(kTwoPi * i / (kN - 1));
  double weighted = 0, total = 0;
  const std::size_t limit = std::min<std::size_t>(s.size(), static_cast<std::size_t>(rate) * 3);
  std::vector<double> frame(kN);
  // Windows overlap by half, so sound faded by one window's edge counts in the next. A clip under
  // 1024 samples yields no window and a centroid of 0.
  for (std::size_t start = 0; start + kN <= limit; start += kN / 2) {
    for (int i = 0; i < kN; ++i) frame[i] = s[start + i] * win[i];
    // Bin 0 is left out so that a constant offset has no bin of its own in the mean. Taking every
    // second bin halves the work of this direct transform.
    for (int k = 1; k < kN / 2; k += 2) {
      double re = 0, im = 0;
      for (int i = 0; i < kN; ++i) {
        const double a = kTwoPi * k * i / kN;
        re += frame[i] * std::cos(a);
        im -= frame[i] * std::sin(a);
      }
      const double p = re * re + im * im;
      weighted += p * k * rate / kN;
      total += p;
    }
  }
  return total > 0 ? weighted / total : 0;
}

}  // namespace

Measures Measure(std::span<const float> s, int rate) {
  Measures m;
  if (s.empty()) return m;
  double sumSq = 0, sum = 0, peak = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double v = s[i];
    peak = std::max(peak, std::fabs(v));
    sumSq += v * v;
    sum += v;
    // The threshold is the largest positive 16-bit sample, about 0.99997.
    if (std::fabs(v) >= 32767.0 / 32768.0) ++m.clipped;
    if (i > 0) m.largestStep = std::max(m.largestStep, std::fabs(s[i] - s[i - 1]));
  }
  m.seconds = static_cast<double>(s.size()) / rate;
  m.peakDb = Db(peak);
  m.rmsDb = Db(std::sqrt(sumSq / s.size()));
  m.dc = sum / s.size();
  m.firstSample = s.front();
  m.lastSample = s.back();
  m.seamStep = std::fabs(s.front() - s.back());
  m.centroidHz = Centroid(s, rate);
  return m;
}

std::string Describe(const std::string& name, const Measures& m, bool loop) {
  char line[320];
  std::snprintf(line, sizeof line,
                "%-14s %6.3f s  peak %6.2f dBFS  rms %6.2f dBFS  clipped %d  dc %+.5f  centroid %5.0f Hz  "
                "edges %+.4f %+.4f",
                name.c_str(), m.seconds, m.peakDb, m.rmsDb, m.clipped, m.dc, m.centroidHz, m.firstSample, m.lastSample);
  std::string out = line;
  if (loop) {
    std::snprintf(line, sizeof line, "  seam step %.4f (largest inside %.4f)", m.seamStep, m.largestStep);
    out += line;
  }
  return out;
}

}  // namespace soundgen
