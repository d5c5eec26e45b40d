#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Integer arithmetic on stored amounts (money, wood, levels, prices, bonuses) that stays at the int
// range's edge instead of wrapping: an overflowing signed sum is undefined behaviour, and data read
// from a save or a level file can reach the edge.
namespace engine {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The int nearest to v.
constexpr int SatInt(std::int64_t v) {
  if (v > kIntMax) return kIntMax;
  if (v < kIntMin) return kIntMin;
  return static_cast<int>(v);
}

constexpr int SatAdd(int a, int b) { return SatInt(static_cast<std::int64_t>(a) + b); }
constexpr int SatSub(int a, int b) { return SatInt(static_cast<std::int64_t>(a) - b); }
// Two ints' product always fits in 64 bits.
constexpr int SatMul(int a, int b) { return SatInt(static_cast<std::int64_t>(a) * b); }

// Truncates towards zero like static_cast<int>, which is undefined for NaN and out-of-range
// values: those give 0 and the range's edge.
inline int SatTrunc(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(kIntMax)) return kIntMax;
  if (v <= static_cast<double>(kIntMin)) return kIntMin;
  return static_cast<int>(v);
}

// Rounds half away from zero, saturating as SatTrunc does.
inline int SatRound(double v) { return SatTrunc(std::isnan(v) ? v : std::round(v)); }

}  // namespace engine
