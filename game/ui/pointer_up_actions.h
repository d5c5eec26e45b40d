#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// Runs its actions when the pointer that pressed the element is released.
class PointerUpActions : public engine::Component, public engine::ui::PointerUpHandler {
 public:
  engine::ui::UiEvent<> onReleaseEvent;

  void OnPointerUp(const engine::ui::PointerEventData& data) override;
};
