// How a gate looks once started: title, amount text, icon and polarity from its two settings.
#include <gtest/gtest.h>

#include "game/localisation/translation_manager.h"
#include "game/run/gate_recipe.h"
#include "run_fixture.h"

namespace runtest {
namespace {

// Starts gates from a type, an operation and a number, and checks what the first frame makes of
// them without the character passing through. The constructor loads the English table and adds the
// UI manager, whose sprites the icons are compared with. Started then builds a gate, gives it a
// placeholder title and steps the frame in which the gate fills in its look. Translations are
// static, so they are reset both before and after each test.
class GateBuild : public RunScene {
 protected:
  GateBuild() {
    TranslationManager::ResetForTests();
    TranslationManager::translations = TranslationTable::Load(engine.resources, "Translations/English");
    ui = &AddGameUIManager();
  }
  ~GateBuild() override { TranslationManager::ResetForTests(); }

  Gate& Started(GateType type, OperationType op, int minRange) {
    Gate* gate = engine.Instantiate([&] {
      auto& object = engine.CreateObject("Gate");
      object.transform().SetPosition({0.0f, 0.0f, 20.0f});
      return &BuildGate(object, type, op, minRange);
    });
    // Written after the gate is built but before the frame that starts it. A type with a title key
    // replaces this text; one without a key leaves it, which is how the table tells the two apart.
    gate->GateTitleText->text = "Designer title";
    Frames(1);
    return *gate;
  }
  GameUIManager* ui = nullptr;
};

// The expected look of one gate. The amount is the full text with its sign, and iconShown is
// whether the icon object is active, which does not imply that it has a sprite.
struct LookCase {
  GateType type;
  OperationType op;
  int minRange;
  const char* amount;
  const char* title;
  bool positive;
  bool iconShown;
};

TEST_F(GateBuild, EveryTypeAndOperationShowsItsSignNumberTitleAndIcon) {
  const LookCase cases[] = {
      // Fire rate: tenths for the add-like operations only.
      {GateType::FireRate, OperationType::Add, 5, "+0.5", "Fire Rate", true, false},
      {GateType::FireRate, OperationType::Subtract, 50, "-5", "Fire Rate", false, false},
      {GateType::FireRate, OperationType::Multiply, 2, "x2", "Fire Rate", true, false},
      {GateType::FireRate, OperationType::Divide, 4, "/4", "Fire Rate", false, false},
      // Damage: tenths for the multiplying operations only.
      {GateType::Damage, OperationType::Multiply, 15, "x1.5", "Damage", true, false},
      {GateType::Damage, OperationType::Divide, 20, "/2", "Damage", false, false},
      {GateType::Damage, OperationType::Add, 3, "+3", "Damage", true, false},
      {GateType::Damage, OperationType::Subtract, 10, "-10", "Damage", false, false},
      {GateType::Wood, OperationType::Subtract, 20, "-20", "Wood", false, true},
      {GateType::Wood, OperationType::Multiply, 3, "x3", "Wood", true, true},
      {GateType::Money, OperationType::Add, 20, "+20", "Money", true, true},
      {GateType::Money, OperationType::Divide, 2, "/2", "Money", false, true},
      // Bullets per volley: always "x" and cheerful, whatever the operation.
      {GateType::DoubleShot, OperationType::Subtract, 9, "x2", "Double Shot", true, false},
      {GateType::TripleShot, OperationType::Add, 0, "x3", "Triple Shot", true, false},
      // None: no sign, and the polarity stays gloomy.
      {GateType::Wood, OperationType::None, 5, "5", "Wood", false, true},
      {GateType::Damage, OperationType::None, 15, "1.5", "Damage", false, false},
      // No title key, no icon setting, no action: the sign and 0.
      {GateType::WalkSpeed, OperationType::Add, 9, "+0", "Designer title", true, true},
      {GateType::ChopSpeed, OperationType::Divide, 9, "/0", "Designer title", false, true},
  };
  // Gates from earlier rounds stay in the scene at the same spot, which does no harm as nothing
  // runs the character into them.
  for (const auto& c : cases) {
    Gate& gate = Started(c.type, c.op, c.minRange);
    SCOPED_TRACE(std::string(EnumName(c.type)) + " " + std::string(EnumName(c.op)) + " " + std::to_string(c.minRange));
    EXPECT_EQ(gate.GateAmountText->text, c.amount);
    EXPECT_EQ(gate.GateTitleText->text, c.title);
    EXPECT_EQ(gate.isPositive, c.positive);
    EXPECT_EQ(gate.iconSpr->gameObject().activeSelf(), c.iconShown);
    if (c.type == GateType::Wood) {
      EXPECT_EQ(gate.iconSpr->sprite, ui->GetWoodSprite());
    }
    if (c.type == GateType::Money) {
      EXPECT_EQ(gate.iconSpr->sprite, ui->GetMoneySprite());
    }
    // A hidden icon gets no sprite, and the walk and chop speed gates keep their icon object
    // active but empty.
    if (!c.iconShown || c.type == GateType::WalkSpeed || c.type == GateType::ChopSpeed) {
      EXPECT_EQ(gate.iconSpr->sprite, nullptr);
    }
    // The stored amount stays the raw setting even when the text differs: damage multiplied by 15
    // shows "x1.5" but keeps 15, and a double-shot gate shows "x2" but keeps 9.
    EXPECT_EQ(gate.changeAmount, c.minRange);
    EXPECT_EQ(static_cast<bool>(gate.TriggerAction), c.type != GateType::WalkSpeed && c.type != GateType::ChopSpeed);
  }
}

TEST_F(GateBuild, RussianTitlesUseTheRussianFont) {
  // The language flag, table and font must all be in place before Started, because the gate
  // chooses its title and font when it starts.
  TranslationManager::IsRussian = true;
  TranslationManager::translations = TranslationTable::Load(engine.resources, "Translations/Russian");
  TranslationManager::staticRussianFont = TranslationManager::LoadRussianFont();
  ASSERT_TRUE(TranslationManager::staticRussianFont);
  Gate& gate = Started(GateType::Damage, OperationType::Add, 3);
  EXPECT_EQ(gate.GateTitleText->text, "Урон");
  EXPECT_EQ(gate.GateTitleText->font, TranslationManager::staticRussianFont);
  // Only the title switches font; the amount keeps its own.
  EXPECT_NE(gate.GateAmountText->font, TranslationManager::staticRussianFont);
}

// Whole values lose the decimal point, fractions keep only the digits they need, and six-digit
// numbers appear in full without an exponent.
TEST(GateNumber, ShortestFormWithoutTrailingZeros) {
  EXPECT_EQ(Gate::FormatNumber(20.0f), "20");
  EXPECT_EQ(Gate::FormatNumber(0.5f), "0.5");
  EXPECT_EQ(Gate::FormatNumber(1.5f), "1.5");
  EXPECT_EQ(Gate::FormatNumber(0.7f), "0.7");  // 0.699999988 as a float
  EXPECT_EQ(Gate::FormatNumber(12.3f), "12.3");
  EXPECT_EQ(Gate::FormatNumber(0.0f), "0");
  EXPECT_EQ(Gate::FormatNumber(-2.5f), "-2.5");
  EXPECT_EQ(Gate::FormatNumber(123456.0f), "123456");
}

}  // namespace
}  // namespace runtest
