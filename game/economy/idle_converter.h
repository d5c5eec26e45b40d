#pragma once
#include <array>
#include <string>

// Short texts for large numbers: at most two decimals, cut down, and a magnitude suffix
// (K, M, B, T, then aa, ab, ... az, ba, ...).
class IdleConverter {
 public:
  IdleConverter() = delete;

  static constexpr std::array<const char*, 5> units{"", "K", "M", "B", "T"};
  static constexpr int intCharA = 97;  // 'a'

  // "0" below 1 (negatives and NaN included); "∞" for infinity.
  static std::string GetStringPrice(double value);
};
