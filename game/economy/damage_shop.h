#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The panel that sells the next damage level for money, or for an advertisement once a purchase
// has left the player short. It has no top level.
class DamageShop : public engine::Component {
 public:
  static constexpr float BASE_PRICE = 20.0f;
  static constexpr float PRICE_MUL_VAL = 12.5f;

  engine::Ref<engine::ui::Text> currentLevelText, nextLevelText, priceText;
  engine::Ref<engine::ui::Image> priceIcon;
  int currPrice = 0;
  std::function<void()> OnBuy = [] {};

  // With pForceShowPrice the price and money icon show even when the player is short.
  void InitMe(bool pForceShowPrice);
  // Bound to the panel's buy button. Runs a copy: a purchase refreshes the panel, which replaces OnBuy.
  void BuyClick() {
    const auto action = OnBuy;
    if (action) action();
  }
  void BuyWithMoney();
  void BuyWithAd();
  void CompleteBuy();

  // The truncated price of the level after `pLevel`.
  static int PriceFor(int pLevel);
};
