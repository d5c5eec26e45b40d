#include "game/economy/damage_shop.h"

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

int DamageShop::PriceFor(int pLevel) {
  return static_cast<int>(OrviMath::GetLinearValue(BASE_PRICE, PRICE_MUL_VAL, static_cast<float>(pLevel)));
}

void DamageShop::InitMe(bool pForceShowPrice) {
  const char* caller = "DamageShop.InitMe";
  auto& price = Require(priceText, "priceText", caller);
  if (TranslationManager::IsRussian) price.font = TranslationManager::staticRussianFont;
  const int level = PlayerSave::GetDamageLevel();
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

void DamageShop::BuyWithMoney() {
  if (Require(InventoryManager::Instance, "InventoryManager.Instance", "DamageShop.BuyWithMoney")
          .RemoveMoney(currPrice))
    CompleteBuy();
}

void DamageShop::BuyWithAd() {
  Require(AdsManager::Instance, "AdsManager.Instance", "DamageShop.BuyWithAd").ShowRewardedAd([this] {
    CompleteBuy();
  });
}

void DamageShop::CompleteBuy() {
  const char* caller = "DamageShop.CompleteBuy";
  Require(AudioManager::Instance, "AudioManager.Instance", caller).LevelUpSFX();
  PlayerSave::NextDamageLevel();
  Require(Player::Self, "Player.Self", caller).UpdateDamage();
  Require(GameUIManager::Instance, "GameUIManager.Instance", caller).UpdateShops();
}
