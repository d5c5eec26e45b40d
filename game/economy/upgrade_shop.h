#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// What the two upgrade shops share: a panel that sells the next level of one upgrade for money,
// or for an advertisement once a purchase has left the player short, once per shop in a level attempt
// (the shop lives as long as the attempt). Each shop says which level it sells, how that level is
// priced and what a purchase changes.
class UpgradeShop : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> currentLevelText, nextLevelText, priceText;
  engine::Ref<engine::ui::Image> priceIcon;
  // Shaken when a tap cannot be paid for.
  engine::Ref<engine::GameObject> buyButton;
  int currPrice = 0;
  // The free level of this attempt has been asked for; from then on the panel shows the price.
  bool freeLevelTaken = false;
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

  // The price of a paid offer the player cannot afford now is shown greyed.
  static constexpr glm::vec4 PRICE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 SHORT_PRICE_COLOR{0.55f, 0.55f, 0.55f, 0.85f};

 protected:
  // Money also changes outside the shops (offline earnings on the menu): the look follows it.
  void Update() override { ShowAffordability(false); }
  virtual const char* ShopName() const = 0;
  virtual int CurrentLevel() const = 0;
  virtual int Price(int pLevel) const = 0;
  virtual void AdvanceLevel() = 0;
  // A shop with a top level shows its notice instead and returns true.
  virtual bool ShowTopLevel(int pLevel) { return false; }

 private:
  void ShowAffordability(bool pForce);
  void RefuseTap();
  // The money offer is up (not the advertisement offer nor the top-level notice).
  bool paidOffer_ = false;
  bool shownShort_ = false;
  std::string Caller(const char* operation) const { return std::string(ShopName()) + "." + operation; }
};
