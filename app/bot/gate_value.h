#pragma once
#include "game/run/gate_type.h"

namespace bot {

// What the character carries when it reaches a gate.
struct RunState {
  int wood = 0;
  float fireRate = 1.25f;
  float damage = 4.0f;
  int bullets = 1;
  float woodWeight = 1.0f;
  float moneyWeight = 0.3f;
  int money = 0;
};

// A gate's worth in wood equivalents: positive when passing it helps, negative when it hurts.
// `amount` is the number the gate works with (its changeAmount).
float GateValue(GateType type, OperationType operation, int amount, const RunState& state);

}  // namespace bot
