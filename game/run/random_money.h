#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A random money amount, drawn anew each time its object is enabled, handed out on request.
class RandomMoney : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> moneyText;
  int minAmount = 0;
  int maxAmount = 0;  // exclusive
  int multiplier = 1;
  engine::Event<int> giveMoneyEvent;
  int amount = 0;

  // For a control or event set on the scene.
  void GiveMoney() { giveMoneyEvent.Invoke(amount); }

 protected:
  void OnEnable() override;
};
