#include "game/economy/idle_converter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct Row {
  double value;
  const char* text;
};

}  // namespace

TEST(IdleConverter, ShortTextsOfTheFormattingTable) {
  const Row rows[] = {
      {0, "0"},
      {0.99, "0"},
      {-5, "0"},
      {1, "1"},
      {1.5, "1.5"},
      {999, "999"},
      {1000, "1K"},
      {1234, "1.23K"},
      {1999, "1.99K"},
      {15500, "15.5K"},
      {999999, "999.99K"},
      {1000000, "1M"},
      {123456789, "123.45M"},
      {2.5e9, "2.5B"},
      {1e12, "1T"},
      {1e15, "1aa"},
      {1e18, "1ab"},
      {1e30, "1af"},
      {1e93, "1ba"},
  };
  for (const Row& r : rows) EXPECT_EQ(IdleConverter::GetStringPrice(r.value), r.text) << "value " << r.value;
}

TEST(IdleConverter, CutsDownToTwoDecimalsInDoubleArithmetic) {
  // 1150 / 1000 * 100 is 114.99999999999999 in doubles, so the cut gives 1.14, not 1.15.
  EXPECT_EQ(IdleConverter::GetStringPrice(1150), "1.14K");
  EXPECT_EQ(IdleConverter::GetStringPrice(1009), "1K");     // 1.009 cut to 1.00, no trailing zeros
  EXPECT_EQ(IdleConverter::GetStringPrice(1090), "1.09K");  // a zero tenth stays
  EXPECT_EQ(IdleConverter::GetStringPrice(1.999), "1.99");
}

TEST(IdleConverter, TwoLetterSuffixesCountOnPastZ) {
  // n = 30 is k = 25: "az"; n = 31 starts the b row; n = 102 (k = 97) is 'a'+3, 'a'+19.
  EXPECT_EQ(IdleConverter::GetStringPrice(1e90), "1az");
  EXPECT_EQ(IdleConverter::GetStringPrice(2.5e96), "2.5bb");
  EXPECT_EQ(IdleConverter::GetStringPrice(DBL_MAX), "179.76dt");
}

TEST(IdleConverter, NeverShowsAMantissaOutsideOneToNineHundredNinetyNine) {
  // The logarithm rounds up for these; the text must still be cut down within its own magnitude.
  EXPECT_EQ(IdleConverter::GetStringPrice(999999999999999.0), "999.99T");
  EXPECT_EQ(IdleConverter::GetStringPrice(std::nextafter(1000.0, 0.0)), "999.99");
  EXPECT_EQ(IdleConverter::GetStringPrice(std::nextafter(1e6, 0.0)), "999.99K");
  // 10^210 where a computed power of 1000 is one unit off the nearest double (n = 70: "cn").
  EXPECT_EQ(IdleConverter::GetStringPrice(1e210), "1cn");
  for (int e = 3; e <= 306; e += 3) {
    const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);  // the nearest double
    const std::string below = IdleConverter::GetStringPrice(std::nextafter(p, 0.0));
    EXPECT_EQ(below.rfind("999.99", 0), 0u) << "just below 1e" << e << ": " << below;
  }
}

TEST(IdleConverter, NonFiniteValuesGiveAText) {
  EXPECT_EQ(IdleConverter::GetStringPrice(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(IdleConverter::GetStringPrice(-std::numeric_limits<double>::infinity()), "0");
  EXPECT_EQ(IdleConverter::GetStringPrice(std::numeric_limits<double>::infinity()), "\u221e");
}
