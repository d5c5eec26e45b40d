// Multiplying gates in a row push wood and money to the int range's edge, where they stay: three
// ×1,000,000 gates from 13, then a pick-up on top, never wrap (the sanitizer build aborts if one did).
#include <gtest/gtest.h>

#include "engine/core/saturate.h"
#include "game/run/gate_recipe.h"
#include "tests/game/run/run_fixture.h"

namespace {

constexpr float kFirstGateZ = 3.0f;
constexpr float kGateSpacing = 3.0f;
constexpr int kGates = 3;

class GateAmountsAtTheEdge : public runtest::RunScene, public testing::WithParamInterface<GateType> {
 protected:
  GateAmountsAtTheEdge() {
    AddGameUIManager();
    LoadSave();
  }
  void PlaceGates(GateType type) {
    for (int i = 0; i < kGates; ++i)
      engine.Instantiate([&] {
        auto& object = engine.CreateObject("Gate");
        object.transform().SetPosition({0.0f, 0.0f, kFirstGateZ + kGateSpacing * static_cast<float>(i)});
        return &BuildGate(object, type, OperationType::Multiply, 1'000'000);
      });
    Frames(1);
  }
  int Amount(GateType type) const { return type == GateType::Money ? PlayerSave::GetMoney() : Wood(); }
};

TEST_P(GateAmountsAtTheEdge, ThreeMillionfoldGatesStopAtTheLimitAndAPickUpKeepsItThere) {
  const GateType type = GetParam();
  SetWood(13);
  PlayerSave::saveData.Money = 13;
  PlaceGates(type);
  RunForward(kFirstGateZ + kGateSpacing * kGates);
  EXPECT_EQ(Amount(type), engine::kIntMax);
  if (type == GateType::Money)
    inventory->AddMoney(25);
  else
    inventory->AddWood(25);
  EXPECT_EQ(Amount(type), engine::kIntMax);
  EXPECT_EQ((type == GateType::Money ? inventory->moneyUI : inventory->woodUI)->valueText->text, "2147483647");
}

INSTANTIATE_TEST_SUITE_P(WoodAndMoney, GateAmountsAtTheEdge, testing::Values(GateType::Money, GateType::Wood),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
