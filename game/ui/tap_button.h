#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// The game's button: acts as soon as the pointer goes down on it, and can be switched off.
class TapButton : public engine::Component, public engine::ui::PointerDownHandler {
 public:
  engine::ui::UiEvent<> onClickEvent;
  bool isEnable = true;

  void OnPointerDown(const engine::ui::PointerEventData& data) override;
  // Only the flag changes; the look is the scene's business.
  void Disable() { isEnable = false; }
  void Enable() { isEnable = true; }
};

// A press as both buttons take it: the actions, the "Click" trigger if there is an animator, the click sound.
void PressButton(engine::Component& button, const engine::ui::UiEvent<>& onClickEvent, const char* caller);
