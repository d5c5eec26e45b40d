/*
 * Supplies the damage shop's price and level step, with the level itself kept in PlayerSave.
 */
#include "game/economy/damage_shop.h"

#include "engine/core/saturate.h"
#include "game/core/singleton.h"
#include "game/economy/upgrade_target.h"
#include "game/motion/motion_math.h"
#include "game/save/player_save.h"

int DamageShop::PriceFor(int pLevel) {
  return engine::SatTrunc(LevelFormula::GetLinearValue(BASE_PRICE, PRICE_MUL_VAL, static_cast<float>(pLevel)));
}

int DamageShop::CurrentLevel() const { return PlayerSave::GetDamageLevel(); }

void DamageShop::AdvanceLevel() {
  PlayerSave::NextDamageLevel();
  // The new level is stored first, so it is already in the save when the player updates its
  // damage.
  Require(IUpgradeTarget::Current(), "Player.Self", "DamageShop.CompleteBuy").UpdateDamage();
}
