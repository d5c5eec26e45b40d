/*
 * Runs one offer at a time: InitMe picks the top-level notice, money or an advertisement and
 * stores the matching action in OnBuy, which BuyClick runs. Both ways of paying meet in
 * CompleteBuy, which raises the level and has the screen refresh the shops. Between refreshes the
 * price colour alone follows the saved money, through Update.
 */
#include "game/economy/upgrade_shop.h"

#include "engine/core/saturate.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/localisation/translation_manager.h"
#include "game/motion/ui_shake.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"

void UpgradeShop::InitMe(bool pForceShowPrice) {
  const std::string caller = Caller("InitMe");
  auto& price = Require(priceText, "priceText", caller.c_str());
  if (TranslationManager::IsRussian) price.font = TranslationManager::staticRussianFont;
  const int level = CurrentLevel();
  if (ShowTopLevel(level)) {
    OnBuy = [] {};
    paidOffer_ = false;
    return;
  }
  Require(currentLevelText, "currentLevelText", caller.c_str()).text = std::to_string(level);
  Require(nextLevelText, "nextLevelText", caller.c_str()).text = std::to_string(engine::SatAdd(level, 1));
  currPrice = Price(level);
  auto& icon = Require(priceIcon, "priceIcon", caller.c_str());
  auto& ui = Require(IGameScreen::Current(), "GameUIManager.Instance", caller.c_str());
  // With 80 money and a price of 100 the advertisement is offered, unless the price is forced or
  // the free level has been asked for; with 100 money the price is shown.
  if (PlayerSave::GetMoney() >= currPrice || pForceShowPrice || freeLevelTaken) {
    price.text = std::to_string(currPrice);
    icon.sprite = ui.GetMoneySprite();
    OnBuy = [this] { BuyWithMoney(); };
    paidOffer_ = true;
  } else {
    price.text = TranslationManager::GetDefaultText(TranslationKey::FREEKey);
    icon.sprite = ui.GetAdSprite();
    OnBuy = [this] { BuyWithAd(); };
    paidOffer_ = false;
  }
  // Forced because a refresh may come with the shortage flag unchanged, and the colours must still
  // be written.
  ShowAffordability(true);
}

// Colours are written only when the look changes: a fade or effect on the price keeps its hold.
void UpgradeShop::ShowAffordability(bool pForce) {
  if (!priceText || !priceIcon) return;
  const bool isShort = paidOffer_ && PlayerSave::GetMoney() < currPrice;
  if (isShort == shownShort_ && !pForce) return;
  shownShort_ = isShort;
  priceText->color = isShort ? SHORT_PRICE_COLOR : PRICE_COLOR;
  priceIcon->color = isShort ? SHORT_PRICE_COLOR : PRICE_COLOR;
}

void UpgradeShop::BuyWithMoney() {
  const std::string caller = Caller("BuyWithMoney");
  // RemoveMoney tests and takes in one call, so a balance that fell since the panel was drawn ends
  // in a refusal.
  if (Require(InventoryManager::Instance, "InventoryManager.Instance", caller.c_str()).RemoveMoney(currPrice))
    CompleteBuy();
  else
    RefuseTap();
}

// Nothing is bought, and the player should see and hear why rather than wonder if the tap landed.
void UpgradeShop::RefuseTap() {
  const std::string caller = Caller("BuyWithMoney");
  if (buyButton) {
    // Reuses the shake from an earlier refusal, so the button does not collect one per tap.
    auto* shake = buyButton->GetComponent<UIShake>();
    (shake ? *shake : buyButton->AddComponent<UIShake>()).Shake();
  }
  Require(AudioManager::Instance, "AudioManager.Instance", caller.c_str()).PlayDeniedSFX();
}

void UpgradeShop::BuyWithAd() {
  if (freeLevelTaken) return;
  const std::string caller = Caller("BuyWithAd");
  // Set before the advertisement is shown, so a second tap is turned away and the refresh after
  // the purchase shows the price.
  freeLevelTaken = true;
  Require(AdsManager::Instance, "AdsManager.Instance", caller.c_str()).ShowRewardedAd([this] { CompleteBuy(); });
}

void UpgradeShop::CompleteBuy() {
  const std::string caller = Caller("CompleteBuy");
  Require(AudioManager::Instance, "AudioManager.Instance", caller.c_str()).LevelUpSFX();
  // Must come before UpdateShops, or the panels would be redrawn with the old level.
  AdvanceLevel();
  Require(IGameScreen::Current(), "GameUIManager.Instance", caller.c_str()).UpdateShops();
}
