// Gates passed by the character, through real trigger contacts: each gate acts once, does what it
// shows, and plays the sound of its polarity.
#include <gtest/gtest.h>

#include <string>

#include "game/run/gate_recipe.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Runs the character through gates by real movement and then compares stats, counts and sounds.
// PlaceGate builds a gate at kGateZ and steps one frame so its start has run; PassGate then
// carries the character past it. GateStat and GateCount feed this same path from tables, while the
// single tests cover repeats, limits and a missing player. The character's position and the
// recorded sounds carry over within a test, so a test with several gates must bring the character
// back or put the next gate further ahead.
constexpr float kGateZ = 3.0f;

class GatePass : public RunScene {
 protected:
  GatePass() { AddGameUIManager(); }
  Gate& PlaceGate(GateType type, OperationType op, int minRange) {
    Gate* gate = engine.Instantiate([&] {
      auto& object = engine.CreateObject("Gate");
      object.transform().SetPosition({0.0f, 0.0f, kGateZ});
      return &BuildGate(object, type, op, minRange);
    });
    Frames(1);  // its start builds it
    return *gate;
  }
  // From the start line to well past the gate.
  void PassGate() { RunForward(2.0f * kGateZ); }
  // Counts both polarities together: a sum of 1 next to one sound of the expected kind proves that
  // the other kind stayed silent.
  std::size_t GateSounds() const { return Sounds("GreenGate") + Sounds("RedGate"); }
};

// One Add 5 gate takes 7 wood to 12; a second effect on the way back or on the next pass would
// show as 17 or more.
TEST_F(GatePass, AppliesOnceWithOneSoundHoweverOftenItIsCrossed) {
  SetWood(7);
  Gate& gate = PlaceGate(GateType::Wood, OperationType::Add, 5);
  PassGate();
  EXPECT_TRUE(gate.triggered);
  EXPECT_EQ(Wood(), 12);
  EXPECT_EQ(Sounds("GreenGate"), 1u);

  // Back through it, then forward through it again.
  controller->Move({0.0f, 0.0f, -2.0f * kGateZ});
  // These frames let a contact from the way back be reported before the forward run begins.
  Frames(2);
  PassGate();
  EXPECT_EQ(Wood(), 12);
  EXPECT_EQ(GateSounds(), 1u);
}

TEST_F(GatePass, NothingHappensBeforeTheCharacterReachesIt) {
  SetWood(7);
  Gate& gate = PlaceGate(GateType::Wood, OperationType::Add, 5);
  // The distance is derived from TRIGGER_DEPTH, so the stopping point moves with the trigger if
  // its depth is changed.
  RunForward(kGateZ - 0.5f - GateLook::TRIGGER_DEPTH);  // the capsule's front stops short of the trigger
  EXPECT_FALSE(gate.triggered);
  EXPECT_EQ(Wood(), 7);
  EXPECT_EQ(GateSounds(), 0u);
}

// Holds the stat's absolute value before and after the gate. minRange is the gate's whole number,
// which stands for tenths when fire rate is added or subtracted and when damage is multiplied or
// divided.
struct StatCase {
  GateType type;
  OperationType op;
  int minRange;
  float before;
  float after;
};

std::string Name(GateType type, OperationType op, int minRange) {
  return std::string(EnumName(type)) + " " + std::string(EnumName(op)) + " " + std::to_string(minRange);
}

class GateStat : public GatePass, public testing::WithParamInterface<StatCase> {};

TEST_P(GateStat, ChangesTheStatWithinItsLimitAndSoundsItsPolarity) {
  const StatCase& c = GetParam();
  // Only the stat under test gets a starting value, and it is set before the gate exists, so the
  // pass is the only thing that changes it afterwards.
  if (c.type == GateType::FireRate) player->SetFireRate(c.before);
  if (c.type == GateType::Damage) player->SetDamage(c.before);
  Gate& gate = PlaceGate(c.type, c.op, c.minRange);
  PassGate();
  // Stops here if the gate was missed. The None and divide-by-zero rows expect an unchanged stat,
  // so they would otherwise pass without any contact.
  ASSERT_TRUE(gate.triggered);
  if (c.type == GateType::FireRate) {
    EXPECT_FLOAT_EQ(player->GetFireRate(), c.after);
    // The new rate must reach the animator too, because the throwing animation fires the gun and
    // its speed follows this parameter.
    EXPECT_FLOAT_EQ(animator->GetFloat("FireRate"), c.after);
  } else {
    EXPECT_FLOAT_EQ(player->GetDamage(), c.after);
    // The gun keeps its own copy of the damage, and a bullet takes its damage from the gun when it
    // is shot.
    EXPECT_FLOAT_EQ(gun->damage, c.after);
  }
  EXPECT_EQ(Sounds(gate.isPositive ? "GreenGate" : "RedGate"), 1u);
  EXPECT_EQ(GateSounds(), 1u);
}

// The lower limits are 0.5 for fire rate and 4 for damage: 7.5 less 10 would be -2.5 and becomes
// 4. Damage divided by 10 means a factor of 1.0, so 8 stays 8, while a fire rate multiplied by 2
// uses the plain 2. Dividing by 0 leaves the stat as it was.
INSTANTIATE_TEST_SUITE_P(FireRateAndDamage, GateStat,
                         testing::Values(
                             // Fire rate: the add-like change is the tenths the gate shows (+0.5 for 5).
                             StatCase{GateType::FireRate, OperationType::Add, 5, 1.25f, 1.75f},
                             StatCase{GateType::FireRate, OperationType::Subtract, 5, 1.25f, 0.75f},
                             StatCase{GateType::FireRate, OperationType::Subtract, 50, 0.9f, 0.5f},  // limit, not -4.1
                             StatCase{GateType::FireRate, OperationType::Multiply, 2, 1.25f, 2.5f},
                             StatCase{GateType::FireRate, OperationType::Divide, 2, 1.25f, 0.625f},
                             StatCase{GateType::FireRate, OperationType::Divide, 4, 1.25f, 0.5f},  // 0.3125 limited
                             StatCase{GateType::FireRate, OperationType::None, 5, 1.25f, 1.25f},
                             StatCase{GateType::FireRate, OperationType::Divide, 0, 1.25f, 1.25f},  // not infinite
                             // Damage: the multiplying factor is the tenths the gate shows (x1.5 for 15).
                             StatCase{GateType::Damage, OperationType::Add, 3, 7.5f, 10.5f},
                             StatCase{GateType::Damage, OperationType::Multiply, 15, 7.5f, 11.25f},
                             StatCase{GateType::Damage, OperationType::Subtract, 10, 7.5f, 4.0f},  // limit
                             StatCase{GateType::Damage, OperationType::Divide, 20, 7.5f, 4.0f},    // 3.75 limited
                             StatCase{GateType::Damage, OperationType::Divide, 10, 8.0f, 8.0f},
                             StatCase{GateType::Damage, OperationType::None, 15, 7.5f, 7.5f},
                             StatCase{GateType::Damage, OperationType::Divide, 0, 7.5f, 7.5f}),  // not infinite
                         [](const testing::TestParamInfo<StatCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the index serves as the name. A row inserted in the middle
                           // renumbers the ones after it.
                           return "Case" + std::to_string(info.index);
                         });

// Wood and money use minRange as a whole number in every operation; nothing here is read as
// tenths.
struct CountCase {
  GateType type;
  OperationType op;
  int minRange;
  int before;
  int after;
};

class GateCount : public GatePass, public testing::WithParamInterface<CountCase> {};

TEST_P(GateCount, ChangesTheCountAsShown) {
  const CountCase& c = GetParam();
  if (c.type == GateType::Wood) SetWood(c.before);
  // The save data is static and outlives a single case, so money is set every time. In the wood
  // cases 100 is a marker that must come through untouched.
  PlayerSave::saveData.Money = c.type == GateType::Money ? c.before : 100;
  // Money cases do not set the wood, so whatever the scene starts with is remembered and must stay
  // the same.
  const int woodBefore = Wood();
  Gate& gate = PlaceGate(c.type, c.op, c.minRange);
  PassGate();
  ASSERT_TRUE(gate.triggered);
  if (c.type == GateType::Wood) {
    EXPECT_EQ(Wood(), c.after);
    EXPECT_EQ(PlayerSave::GetMoney(), 100);
  } else {
    EXPECT_EQ(PlayerSave::GetMoney(), c.after);
    EXPECT_EQ(Wood(), woodBefore);
  }
  EXPECT_EQ(Sounds(gate.isPositive ? "GreenGate" : "RedGate"), 1u);
}

// Counts stop at 0 instead of going negative: 7 less 20 and 50 less 80 both give 0. Money of 50
// divided by 3 gives 16, and dividing by 0 changes nothing.
INSTANTIATE_TEST_SUITE_P(WoodAndMoney, GateCount,
                         testing::Values(CountCase{GateType::Wood, OperationType::Add, 5, 7, 12},
                                         CountCase{GateType::Wood, OperationType::Multiply, 3, 7, 21},
                                         CountCase{GateType::Wood, OperationType::Subtract, 5, 7, 2},
                                         CountCase{GateType::Wood, OperationType::Subtract, 20, 7, 0},
                                         // Division rounds toward zero, as the other integer operations do.
                                         CountCase{GateType::Wood, OperationType::Divide, 2, 7, 3},
                                         CountCase{GateType::Wood, OperationType::Divide, 10, 7, 0},
                                         CountCase{GateType::Wood, OperationType::Divide, 0, 7, 7},
                                         CountCase{GateType::Wood, OperationType::None, 5, 7, 7},
                                         // Money does what the gate shows: a gloomy "-20" takes 20.
                                         CountCase{GateType::Money, OperationType::Add, 20, 50, 70},
                                         CountCase{GateType::Money, OperationType::Multiply, 3, 50, 150},
                                         CountCase{GateType::Money, OperationType::Subtract, 20, 50, 30},
                                         CountCase{GateType::Money, OperationType::Subtract, 80, 50, 0},
                                         CountCase{GateType::Money, OperationType::Divide, 2, 50, 25},
                                         CountCase{GateType::Money, OperationType::Divide, 3, 50, 16},
                                         CountCase{GateType::Money, OperationType::Divide, 0, 50, 50},
                                         CountCase{GateType::Money, OperationType::None, 20, 50, 50}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(GatePass, MoneyMultipliedPastTheIntRangeStaysAtTheLimit) {
  // Three times this is 6,000,000,000, well past what a 32-bit int holds, so the result has to be
  // limited before it is stored.
  PlayerSave::saveData.Money = 2000000000;
  PlaceGate(GateType::Money, OperationType::Multiply, 3);
  PassGate();
  EXPECT_EQ(PlayerSave::GetMoney(), 2147483647);
}

TEST_F(GatePass, FireRateChangesByTheNumberItShows) {
  // The largest amount, 12, means 1.2, and 2.0 less 1.2 leaves 0.8. That stays above the 0.5
  // limit, which would otherwise make the change smaller than the number shown.
  for (int amount : {3, 5, 7, 12}) {
    for (OperationType op : {OperationType::Add, OperationType::Subtract}) {
      SCOPED_TRACE(Name(GateType::FireRate, op, amount));
      player->SetFireRate(2.0f);
      Gate& gate = PlaceGate(GateType::FireRate, op, amount);
      // Drops the one-character sign before parsing: "+0.5" becomes 0.5. The expected change thus
      // comes from the text the player sees, not from the amount passed in.
      const float shown = std::stof(gate.GateAmountText->text.substr(1));
      const float before = player->GetFireRate();
      PassGate();
      const float sign = op == OperationType::Add ? 1.0f : -1.0f;
      EXPECT_FLOAT_EQ(player->GetFireRate() - before, sign * shown);
      controller->Move({0.0f, 0.0f, -2.0f * kGateZ});  // back to the start for the next gate
      Frames(2);
      // The spent gate is removed so that the next round's gate stands alone at the same place.
      engine::Destroy(&gate.gameObject());
      Frames(1);
    }
  }
}

TEST_F(GatePass, VolleyGatesSetTheGunsBulletsWhateverTheOperation) {
  // Dividing by 0 is the least likely setting to work if the operation were used at all; the gate
  // must still set three bullets and sound cheerful.
  PlaceGate(GateType::TripleShot, OperationType::Divide, 0);
  PassGate();
  EXPECT_EQ(gun->bulletsShot, 3);
  EXPECT_EQ(Sounds("GreenGate"), 1u);
  // A double-shot gate after a triple-shot one leaves two.
  engine.Instantiate([&] {
    auto& object = engine.CreateObject("Gate2");
    object.transform().SetPosition({0.0f, 0.0f, 10.0f});
    return &BuildGate(object, GateType::DoubleShot, OperationType::Subtract, 0);
  });
  Frames(1);
  // The first pass ended near z 6, so six more units bring the character to about 12, past the
  // second gate at 10.
  RunForward(6.0f);
  EXPECT_EQ(gun->bulletsShot, 2);
  EXPECT_EQ(Sounds("GreenGate"), 2u);
  EXPECT_EQ(Sounds("RedGate"), 0u);
}

TEST_F(GatePass, WalkAndChopSpeedGatesOnlyMarkThemselves) {
  Gate& gate = PlaceGate(GateType::WalkSpeed, OperationType::Add, 3);
  PassGate();
  EXPECT_TRUE(gate.triggered);
  // The speed is still its starting 5, since this gate type binds no action; the mark and the
  // sound come without one.
  EXPECT_FLOAT_EQ(player->GetWalkSpeed(), 5.0f);
  EXPECT_EQ(Sounds("GreenGate"), 1u);
}

// The two effects no gate binds at start, called as a gate would.
TEST_F(GatePass, WalkAndChopSpeedEffectsKeepTheirLowerLimit) {
  struct Case {
    OperationType op;
    int c;
    float after;
  };
  // Every row starts from 5 and is held at 1 or above: 5 less 10 gives 1, 5 / 4 gives 1.25, and 5
  // / 20 would be 0.25 but gives 1. Dividing by 0 keeps 5.
  const Case cases[] = {{OperationType::Add, 2, 7.0f},       {OperationType::Multiply, 2, 10.0f},
                        {OperationType::Subtract, 10, 1.0f}, {OperationType::Divide, 4, 1.25f},
                        {OperationType::Divide, 20, 1.0f},   {OperationType::Divide, 0, 5.0f},
                        {OperationType::None, 2, 5.0f}};
  // Its start has already run here, so the operation and amount written in the loop are not
  // overwritten by it.
  Gate& gate = PlaceGate(GateType::WalkSpeed, OperationType::Add, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(GateType::WalkSpeed, c.op, c.c));
    // Both speeds are reset each round because the effects change them in place and would
    // otherwise build on the previous row.
    player->walkSpeed = 5.0f;
    player->chopSpeed = 5.0f;
    gate.OperationType = c.op;
    gate.changeAmount = c.c;
    gate.ApplyWalkSpeed();
    gate.ApplyChopSpeed();
    EXPECT_FLOAT_EQ(player->GetWalkSpeed(), c.after);
    EXPECT_FLOAT_EQ(player->GetChopSpeed(), c.after);
  }
}

TEST_F(GatePass, AMissingPlayerStopsTheEffectWithAnErrorInTheLog) {
  engine::LogCapture log;
  Gate& gate = PlaceGate(GateType::Damage, OperationType::Add, 3);
  // The player goes missing only after the gate has started, so the failure falls in the effect
  // and not in the building of the gate.
  Player::ResetForTests();
  PassGate();
  // A gate whose effect fails is still spent, but it plays no sound.
  EXPECT_TRUE(gate.triggered);
  EXPECT_TRUE(log.Contains("Player.Self is missing"));
  EXPECT_EQ(GateSounds(), 0u);
}

}  // namespace
}  // namespace runtest
