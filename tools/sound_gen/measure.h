#pragma once
#include <span>
#include <string>

namespace soundgen {

struct Measures {
  double seconds = 0, peakDb = 0, rmsDb = 0, dc = 0, centroidHz = 0;
  int clipped = 0;
  float firstSample = 0, lastSample = 0;
  // For loops: the step from the last sample back to the first, against the largest step inside.
  float seamStep = 0, largestStep = 0;
};

Measures Measure(std::span<const float> s, int rate);
std::string Describe(const std::string& name, const Measures& m, bool loop);

}  // namespace soundgen
