#include "game/motion/orvi_math.h"

namespace Orvi::Math {

float OrviMath::GetLinearValue(float pBaseVal, float pMul, float pLevel) {
  // The volatile stores force a float rounding after the product and after the sum: a compiler may
  // otherwise fuse them into one multiply-add, which moves truncated prices by one at some levels.
  volatile float product = pMul * pLevel;
  volatile float sum = product + pBaseVal;
  return sum;
}

}  // namespace Orvi::Math
