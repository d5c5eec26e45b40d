#include "app/bot/gate_value.h"

#include <gtest/gtest.h>

namespace {

// What a gate is worth follows what it does to the character's stats and wood, limits included.
TEST(GateValue, FollowsTheGatesEffect) {
  bot::RunState s;
  s.wood = 7;
  s.fireRate = 0.9f;
  s.damage = 7.5f;
  s.bullets = 3;
  s.money = 50;
  struct Case {
    const char* name;
    GateType type;
    OperationType op;
    int amount;
    float sign;  // -1 hurts, 0 changes nothing, +1 helps
  };
  const Case cases[] = {
      {"wood times three", GateType::Wood, OperationType::Multiply, 3, 1},
      {"wood halved", GateType::Wood, OperationType::Divide, 2, -1},
      {"wood taken", GateType::Wood, OperationType::Subtract, 20, -1},
      {"fire rate down", GateType::FireRate, OperationType::Subtract, 10, -1},
      {"fire rate none", GateType::FireRate, OperationType::None, 5, 0},
      {"damage up", GateType::Damage, OperationType::Add, 10, 1},
      {"damage halved", GateType::Damage, OperationType::Divide, 20, -1},
      {"double shot after triple shot", GateType::DoubleShot, OperationType::None, 0, -1},
      {"triple shot kept", GateType::TripleShot, OperationType::None, 0, 0},
      {"money taken", GateType::Money, OperationType::Subtract, 5, -1},
      {"money divided", GateType::Money, OperationType::Divide, 2, -1},
      {"money doubled", GateType::Money, OperationType::Multiply, 2, 1},
  };
  for (const Case& c : cases) {
    const float v = bot::GateValue(c.type, c.op, c.amount, s);
    if (c.sign == 0)
      EXPECT_EQ(v, 0.0f) << c.name;
    else
      EXPECT_GT(v * c.sign, 0.0f) << c.name;
  }
  // The loss of a wood gate is what is carried, not its number.
  EXPECT_FLOAT_EQ(bot::GateValue(GateType::Wood, OperationType::Subtract, 20, s),
                  bot::GateValue(GateType::Wood, OperationType::Subtract, 7, s));
  EXPECT_FLOAT_EQ(bot::GateValue(GateType::Wood, OperationType::Multiply, 3, s),
                  bot::GateValue(GateType::Wood, OperationType::Add, 14, s));
  // Halving 7 takes 4 (7 / 2 rounds toward zero), as the gate does.
  EXPECT_FLOAT_EQ(bot::GateValue(GateType::Wood, OperationType::Divide, 2, s),
                  bot::GateValue(GateType::Wood, OperationType::Subtract, 4, s));
  // A fire-rate gate's add-like amount is tenths: +10 is worth as much as doubling 1.0.
  s.fireRate = 1.0f;
  EXPECT_FLOAT_EQ(bot::GateValue(GateType::FireRate, OperationType::Add, 10, s),
                  bot::GateValue(GateType::FireRate, OperationType::Multiply, 2, s));
  // Below the floor of 4 a damage cut costs only what is above it.
  s.damage = 4.0f;
  EXPECT_EQ(bot::GateValue(GateType::Damage, OperationType::Subtract, 10, s), 0.0f);
}

}  // namespace
