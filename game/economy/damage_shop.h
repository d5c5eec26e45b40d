#pragma once
#include "game/economy/upgrade_shop.h"

// Sells the next damage level. It has no top level.
class DamageShop : public UpgradeShop {
 public:
  static constexpr float BASE_PRICE = 20.0f;
  static constexpr float PRICE_MUL_VAL = 12.5f;

  // The truncated price of the level after `pLevel`.
  static int PriceFor(int pLevel);

 protected:
  const char* ShopName() const override { return "DamageShop"; }
  int CurrentLevel() const override;
  int Price(int pLevel) const override { return PriceFor(pLevel); }
  void AdvanceLevel() override;
};
