#include "game/economy/fire_rate_shop.h"

#include <string>

#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/economy/inventory_manager.h"
#include "game/frame/singleton.h"
#include "game/localisation/translation_manager.h"
#include "game/motion/orvi_math.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"

int FireRateShop::PriceFor(int pLevel) {
  return static_cast<int>(OrviMath::GetLinearValue(BASE_PRICE, PRICE_MUL_VAL, static_cast<float>(pLevel)));
}

void FireRateShop::InitMe(bool pForceShowPrice) {
  const char* caller = "FireRateShop.InitMe";
  auto& price = Require(priceText, "priceText", caller);
  if (TranslationManager::IsRussian) price.font = TranslationManager::staticRussianFont;
  const int level = PlayerSave::GetFireRateLevel();
  if (level >= static_cast<int>(MAX_LEVEL)) {
    Require(descritionBox, "descritionBox", caller).SetActive(false);
    Require(maxLevelnBox, "maxLevelnBox", caller).SetActive(true);
    Require(priceBox, "priceBox", caller).SetActive(false);
    OnBuy = [] {};
    return;
  }
  Require(currentLevelText, "currentLevelText", caller).text = std::to_string(level);
  Require(nextLevelText, "nextLevelText", caller).text = std::to_string(level + 1);
  currPrice = PriceFor(level);
  auto& icon = Require(priceIcon, "priceIcon", caller);
  auto& ui = Require(GameUIManager::Instance, "GameUIManager.Instance", caller);
  if (PlayerSave::GetMoney() >= currPrice || pForceShowPrice) {
    price.text = std::to_string(currPrice);
    icon.sprite = ui.GetMoneySprite();
    OnBuy = [this] { BuyWithMoney(); };
  } else {
    price.text = TranslationManager::GetDefaultText(TranslationKey::FREEKey);
    icon.sprite = ui.GetAdSprite();
    OnBuy = [this] { BuyWithAd(); };
  }
}

void FireRateShop::BuyWithMoney() {
  if (Require(InventoryManager::Instance, "InventoryManager.Instance", "FireRateShop.BuyWithMoney")
          .RemoveMoney(currPrice))
    CompleteBuy();
}

void FireRateShop::BuyWithAd() {
  Require(AdsManager::Instance, "AdsManager.Instance", "FireRateShop.BuyWithAd").ShowRewardedAd([this] {
    CompleteBuy();
  });
}

void FireRateShop::CompleteBuy() {
  const char* caller = "FireRateShop.CompleteBuy";
  Require(AudioManager::Instance, "AudioManager.Instance", caller).LevelUpSFX();
  PlayerSave::NextFireRateLevel();
  Require(Player::Self, "Player.Self", caller).UpdateFireRate();
  Require(GameUIManager::Instance, "GameUIManager.Instance", caller).UpdateShops();
}
