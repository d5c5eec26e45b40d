// Stored amounts at the int range's edge: sums, differences and products stop there, and float
// conversions of any value (NaN and infinities too) land inside the range.
#include "engine/core/saturate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kMax = engine::kIntMax;
constexpr int kMin = engine::kIntMin;

struct IntCase {
  int a, b, sum, difference, product;
};

TEST(Saturate, IntArithmeticStopsAtTheRangeEdge) {
  const IntCase cases[] = {
      {2, 3, 5, -1, 6},
      {kMax, 1, kMax, kMax - 1, kMax},
      {kMax, kMax, kMax, 0, kMax},
      {kMin, -1, kMin, kMin + 1, kMax},  // -INT_MIN is past the range
      {kMin, 1, kMin + 1, kMin, kMin},
      {kMax, -2, kMax - 2, kMax, kMin},
      {-7, kMax, kMax - 7, kMin, kMin},
      {1 << 16, 1 << 16, 1 << 17, 0, kMax},
      {0, kMin, kMin, kMax, 0},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(engine::SatAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(engine::SatSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(engine::SatMul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  static_assert(engine::SatAdd(kMax, 1) == kMax, "usable in constant expressions");
}

struct FloatCase {
  double v;
  int truncated, rounded;
};

TEST(Saturate, FloatConversionsTruncateOrRoundIntoTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const FloatCase cases[] = {
      {2.7, 2, 3},
      {-2.7, -2, -3},
      {-0.5, 0, -1},
      {2147483647.9, kMax, kMax},
      {2147483647.4, kMax, kMax},
      {-2147483648.9, kMin, kMin},
      {2.7e10, kMax, kMax},
      {-1e300, kMin, kMin},
      {inf, kMax, kMax},
      {-inf, kMin, kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
      {static_cast<double>(static_cast<float>(kMax)), kMax, kMax},  // 2^31, one past the range
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(engine::SatTrunc(c.v), c.truncated) << c.v;
    EXPECT_EQ(engine::SatRound(c.v), c.rounded) << c.v;
  }
}

}  // namespace
