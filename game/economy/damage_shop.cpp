#include "game/economy/damage_shop.h"

#include "engine/core/saturate.h"
#include "game/frame/singleton.h"
#include "game/motion/orvi_math.h"
#include "game/run/player.h"
#include "game/save/player_save.h"

int DamageShop::PriceFor(int pLevel) {
  return engine::SatTrunc(OrviMath::GetLinearValue(BASE_PRICE, PRICE_MUL_VAL, static_cast<float>(pLevel)));
}

int DamageShop::CurrentLevel() const { return PlayerSave::GetDamageLevel(); }

void DamageShop::AdvanceLevel() {
  PlayerSave::NextDamageLevel();
  Require(Player::Self, "Player.Self", "DamageShop.CompleteBuy").UpdateDamage();
}
