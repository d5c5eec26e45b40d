#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"

// The numeric widget of every counter and cost: a text and an icon that pops on gains.
class ValueUI : public engine::Component, public IUpdatable {
 public:
  static constexpr float BASE_SCALE = 1.0f;
  static constexpr float BIG_SCALE = 1.2f;
  static constexpr float SPEED = 4.5f;  // per second, from BIG_SCALE back to BASE_SCALE

  engine::Ref<engine::GameObject> iconT;
  engine::Ref<engine::ui::Text> valueText;
  float counter = 0.0f;

  // Shows the amount and pops the icon.
  void UpdateValue(int pAmount);
  // Shows the amount (or the text) without a pop.
  void SetText(int pAmount);
  void SetText(const std::string& pText);
  void ManagedUpdate() override;
  // Leaves the dispatcher; the icon keeps whatever scale it has.
  void StopUpdating();

 protected:
  void Start() override;

 private:
};
