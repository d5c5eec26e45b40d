/*
 * Scores what passing a gate would change as one number, so that unlike gates can be compared. For
 * fire rate and damage it takes the stat after the gate, held at a floor, and weighs the
 * difference. Wood and money use the change in count, weighted by the run's state.
 */
#include "app/bot/gate_value.h"

#include <algorithm>

#include "engine/core/saturate.h"

namespace bot {
namespace {

// Wood equivalents per unit of each stat: rough, but in the right order against the drops.
constexpr float kPerFireRate = 40.0f;
constexpr float kPerDamage = 4.0f;
constexpr float kPerExtraBullet = 20.0f;
constexpr float kMinFireRate = 0.5f;
constexpr float kMinDamage = 4.0f;

float Operate(OperationType op, float stat, float amount, float factor) {
  switch (op) {
    case OperationType::Add: return stat + amount;
    case OperationType::Subtract: return stat - amount;
    case OperationType::Multiply: return stat * factor;
    case OperationType::Divide: return factor != 0.0f ? stat / factor : stat;
    case OperationType::None: return stat;
  }
  return stat;
}

// What a wood or money gate adds to `count` (negative: takes), as the gate does it.
float CountChange(OperationType op, int c, int count) {
  switch (op) {
    case OperationType::Add: return static_cast<float>(c);
    case OperationType::Multiply: return static_cast<float>(count) * (static_cast<float>(c) - 1.0f);
    // Takes no more than there is: 50 from a count of 30 gives -30.
    case OperationType::Subtract: return -static_cast<float>(std::min(c, std::max(count, 0)));
    // Whole-number division, so 7 divided by 2 keeps 3 and the change is -4.
    case OperationType::Divide: return c > 0 ? -static_cast<float>(count - count / c) : 0.0f;
    default: return 0.0f;
  }
}

}  // namespace

float GateValue(GateType type, OperationType op, int c, const RunState& s) {
  const float f = static_cast<float>(c);
  switch (type) {
    case GateType::FireRate: {
      // Added amounts count in tenths, factors in full: adding 5 to a rate of 2 gives 2.5, worth
      // 20.
      const float after = std::max(kMinFireRate, Operate(op, s.fireRate, f / 10.0f, f));
      return (after - s.fireRate) * kPerFireRate;
    }
    case GateType::Damage: {
      // Here the factor counts in tenths: 15 multiplies damage 10 to 15, worth 20. Both sides are
      // truncated below, so a gain short of the next whole number scores nothing.
      const float after = std::max(kMinDamage, Operate(op, s.damage, f, f / 10.0f));
      return (static_cast<float>(engine::SatTrunc(after)) - static_cast<float>(engine::SatTrunc(s.damage))) * kPerDamage;
    }
    // Negative when the gate would lower the count: with three bullets a double shot scores -20.
    case GateType::DoubleShot: return static_cast<float>(2 - s.bullets) * kPerExtraBullet;
    case GateType::TripleShot: return static_cast<float>(3 - s.bullets) * kPerExtraBullet;
    case GateType::Wood: return CountChange(op, c, s.wood) * s.woodWeight;
    case GateType::Money: return CountChange(op, c, s.money) * s.moneyWeight;
    default: return 0.0f;
  }
}

}  // namespace bot
