#include "game/motion/motion_math.h"

namespace motion_math {

float LevelFormula::GetLinearValue(float pBaseVal, float pMul, float pLevel) {
  // The volatile stores force a float rounding after the product and after the sum: a compiler may
  // otherwise fuse them into one multiply-add, which moves truncated prices by one at some levels.
  volatile float product = pMul * pLevel;
  volatile float sum = product + pBaseVal;
  return sum;
}

}  // namespace motion_math
