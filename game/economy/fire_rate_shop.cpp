/*
 * Supplies the fire-rate shop's price, its level step and its display at the top level, with the
 * level itself kept in PlayerSave.
 */
#include "game/economy/fire_rate_shop.h"

#include "engine/core/saturate.h"
#include "game/core/singleton.h"
#include "game/economy/upgrade_target.h"
#include "game/motion/motion_math.h"
#include "game/save/player_save.h"

int FireRateShop::PriceFor(int pLevel) {
  return engine::SatTrunc(LevelFormula::GetLinearValue(BASE_PRICE, PRICE_MUL_VAL, static_cast<float>(pLevel)));
}

int FireRateShop::CurrentLevel() const { return PlayerSave::GetFireRateLevel(); }

void FireRateShop::AdvanceLevel() {
  PlayerSave::NextFireRateLevel();
  Require(IUpgradeTarget::Current(), "Player.Self", "FireRateShop.CompleteBuy").UpdateFireRate();
}

bool FireRateShop::ShowTopLevel(int pLevel) {
  // Level 499 returns false and leaves the boxes untouched, 500 switches them. The cast keeps the
  // comparison signed, as a negative level would otherwise convert to a huge unsigned number.
  if (pLevel < static_cast<int>(MAX_LEVEL)) return false;
  const char* caller = "FireRateShop.InitMe";
  Require(descriptionBox, "descritionBox", caller).SetActive(false);
  Require(maxLevelBox, "maxLevelnBox", caller).SetActive(true);
  Require(priceBox, "priceBox", caller).SetActive(false);
  return true;
}
