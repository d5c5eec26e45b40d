/*
 * Draws an amount on enable, shows it and keeps it, so GiveMoney hands out the number on display.
 */
#include "game/run/random_money.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/saturate.h"
#include "game/core/singleton.h"

void RandomMoney::OnEnable() {
  // With bounds 1 and 4 and multiplier 10 the amount is 10, 20 or 30.
  amount = engine::SatMul(engine().random.Range(minAmount, maxAmount), multiplier);
  Require(moneyText, "moneyText", "RandomMoney.OnEnable").text = std::to_string(amount);
}
