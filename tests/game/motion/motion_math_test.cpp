#include "game/motion/motion_math.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LevelFormula, LevelFormulaIsStepTimesLevelPlusBase) {
  EXPECT_EQ(LevelFormula::GetLinearValue(10, 2, 0), 10.0f);
  EXPECT_EQ(LevelFormula::GetLinearValue(10, 2, 3), 16.0f);
  EXPECT_EQ(LevelFormula::GetLinearValue(3.5f, 1.25f, 7), 12.25f);
}

TEST(LevelFormula, ProductIsRoundedToFloatBeforeTheSum) {
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the float product drops the 2^-24 (a tie to even), so adding
  // -1 leaves 2^-11. A fused multiply-add or a double intermediate keeps it and gives 2^-11 + 2^-24.
  const float a = 1.0f + std::ldexp(1.0f, -12);
  EXPECT_EQ(LevelFormula::GetLinearValue(-1.0f, a, a), std::ldexp(1.0f, -11));
  // 0.1f * 10 is 1.0000000149 exactly; in float it is 1, so the sum with -1 is exactly 0.
  EXPECT_EQ(LevelFormula::GetLinearValue(-1.0f, 0.1f, 10.0f), 0.0f);
}
