#include "game/economy/upgradable_data.h"

#include "game/motion/orvi_math.h"

int UpgradableData::GetCost(int pLevel) const {
  return static_cast<int>(OrviMath::GetLinearValue(static_cast<float>(BaseCost), static_cast<float>(CostMultiplier),
                                                   static_cast<float>(pLevel)));
}

int UpgradableData::GetValue(int pLevel) const {
  return static_cast<int>(
      OrviMath::GetLinearValue(static_cast<float>(BaseValue), ValueMultiplier, static_cast<float>(pLevel)));
}
