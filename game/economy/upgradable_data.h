#pragma once
#include "game/economy/value_type.h"
#include "game/save/save_types.h"

// One bonus sign's price and value curve: both grow linearly with the bonus level.
struct UpgradableData {
  BonusType UpgradeType = BonusType::BonusWood;
  int MaxLevel = 0;  // last level that can be bought; 0 or less: no limit
  ValueType CostValueType = ValueType::Wood;
  int BaseCost = 0;
  int CostMultiplier = 0;
  ValueType ValueValueType = ValueType::Wood;
  int BaseValue = 0;
  float ValueMultiplier = 0.0f;

  int GetCost(int pLevel) const;
  int GetValue(int pLevel) const;
};
