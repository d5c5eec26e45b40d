/*
 * Evaluates the price and value lines at a given level and cuts the results to whole numbers;
 * MaxLevel is not checked here, so the limit is left to the caller.
 */
#include "game/economy/upgradable_data.h"

#include "engine/core/saturate.h"
#include "game/motion/motion_math.h"

int UpgradableData::GetCost(int pLevel) const {
  return engine::SatTrunc(LevelFormula::GetLinearValue(static_cast<float>(BaseCost), static_cast<float>(CostMultiplier),
                                                  static_cast<float>(pLevel)));
}

int UpgradableData::GetValue(int pLevel) const {
  return engine::SatTrunc(
      LevelFormula::GetLinearValue(static_cast<float>(BaseValue), ValueMultiplier, static_cast<float>(pLevel)));
}
