#pragma once
#include "game/economy/upgrade_shop.h"

// Sells the next fire-rate level; at MAX_LEVEL it shows only its maximum-level notice.
class FireRateShop : public UpgradeShop {
 public:
  static constexpr float BASE_PRICE = 6.5f;
  static constexpr float PRICE_MUL_VAL = 7.5f;
  static constexpr unsigned int MAX_LEVEL = 500;

  engine::Ref<engine::GameObject> descriptionBox, maxLevelBox, priceBox;

  // The truncated price of the level after `pLevel`.
  static int PriceFor(int pLevel);

 protected:
  const char* ShopName() const override { return "FireRateShop"; }
  int CurrentLevel() const override;
  int Price(int pLevel) const override { return PriceFor(pLevel); }
  void AdvanceLevel() override;
  bool ShowTopLevel(int pLevel) override;
};
