#include "game/economy/idle_converter.h"

#include <cmath>
#include <cstdio>

namespace {

// 1000^n as the nearest double, n = 0..102 (the largest power below the double range). Written as
// literals: a computed power can land one unit off the nearest double, which turns 10^210 into 0.99 of
// the next suffix.
constexpr int kMaxExponent = 102;
constexpr double kPowers[kMaxExponent + 1] = {
    1e0,   1e3,   1e6,   1e9,   1e12,  1e15,  1e18,  1e21,  1e24,  1e27,  1e30,  1e33,  1e36,  1e39,  1e42,
    1e45,  1e48,  1e51,  1e54,  1e57,  1e60,  1e63,  1e66,  1e69,  1e72,  1e75,  1e78,  1e81,  1e84,  1e87,
    1e90,  1e93,  1e96,  1e99,  1e102, 1e105, 1e108, 1e111, 1e114, 1e117, 1e120, 1e123, 1e126, 1e129, 1e132,
    1e135, 1e138, 1e141, 1e144, 1e147, 1e150, 1e153, 1e156, 1e159, 1e162, 1e165, 1e168, 1e171, 1e174, 1e177,
    1e180, 1e183, 1e186, 1e189, 1e192, 1e195, 1e198, 1e201, 1e204, 1e207, 1e210, 1e213, 1e216, 1e219, 1e222,
    1e225, 1e228, 1e231, 1e234, 1e237, 1e240, 1e243, 1e246, 1e249, 1e252, 1e255, 1e258, 1e261, 1e264, 1e267,
    1e270, 1e273, 1e276, 1e279, 1e282, 1e285, 1e288, 1e291, 1e294, 1e297, 1e300, 1e303, 1e306};

// The magnitude by base-1000 logarithm, moved by one where the logarithm's rounding crossed a power
// (999999999999999 would otherwise read as 0.99 of the next suffix).
int Magnitude(double value) {
  int n = static_cast<int>(std::log(value) / std::log(1000.0));
  if (n < 0) n = 0;
  if (n > kMaxExponent) n = kMaxExponent;
  while (n > 0 && value < kPowers[n]) --n;
  while (n < kMaxExponent && value >= kPowers[n + 1]) ++n;
  return n;
}

std::string Suffix(int n) {
  if (n < static_cast<int>(IdleConverter::units.size())) return IdleConverter::units[n];
  const int k = n - 5;
  std::string s;
  s += static_cast<char>(IdleConverter::intCharA + k / 26);
  s += static_cast<char>(IdleConverter::intCharA + k % 26);
  return s;
}

}  // namespace

std::string IdleConverter::GetStringPrice(double value) {
  if (std::isnan(value) || value < 1.0) return "0";
  if (std::isinf(value)) return "\u221e";
  const int n = Magnitude(value);
  const double m = kPowers[n];
  // Hundredths, cut down; the double rounding of value / m * 100 is kept on purpose (1150 shows 1.14K).
  double cents = std::floor(value / m * 100.0);
  if (cents > 99999.0) cents = 99999.0;  // a value a hair below the next power never rounds up to 1000
  const long long c = static_cast<long long>(cents);
  // Digits written by hand: the text must not follow the process locale's decimal separator.
  char buf[32];
  if (c % 100 == 0)
    std::snprintf(buf, sizeof buf, "%lld", c / 100);
  else if (c % 10 == 0)
    std::snprintf(buf, sizeof buf, "%lld.%lld", c / 100, (c % 100) / 10);
  else
    std::snprintf(buf, sizeof buf, "%lld.%02lld", c / 100, c % 100);
  return buf + Suffix(n);
}
