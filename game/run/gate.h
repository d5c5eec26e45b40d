#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localisation/translation_types.h"
#include "game/run/gate_type.h"

// A gate across the track: names a stat or a resource, shows an operation with an amount, and applies
// it once, to the first contact, with a cheerful or a gloomy sound. Built at its start from its settings.
class Gate : public engine::Component, public engine::physics::ContactListener {
 public:
  ::GateType GateType = ::GateType::FireRate;
  ::OperationType OperationType = ::OperationType::Add;
  engine::Ref<engine::ui::Text> GateTitleText;
  engine::Ref<engine::ui::Text> GateAmountText;
  engine::Ref<engine::ui::Image> iconSpr;  // shown for wood and money gates only
  int MinRange = 0;
  std::function<void()> TriggerAction;
  bool triggered = false;
  bool isPositive = false;
  int changeAmount = 0;

  void ApplyFireRate();
  void ApplyWood();
  void ApplyMoney();
  void ApplyDamage();
  void DoubleShot();
  void TripleShot();
  // Not bound at start: no gate type of the run uses them.
  void ApplyWalkSpeed();
  void ApplyChopSpeed();

  void OnTriggerEnter(engine::physics::Collider& other) override;

  // The shortest text that reads back as the same float, without trailing zeros ("20", "0.5", "1.5").
  static std::string FormatNumber(float pValue);

 protected:
  void Start() override;

 private:
  void SetTitle(TranslationKey pKey);
  void ShowIcon(bool pWood);
  void HideIcon();
  // The stat after the operation: add-like operations add or take `pAmount`, the others multiply or
  // divide by `pFactor`. Nothing for None, nor for a division by 0, which would make the stat infinite.
  std::optional<float> Operate(float pStat, float pAmount, float pFactor) const;
};
