#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// Runs its actions when the pointer goes down on the element.
class PointerDownActions : public engine::Component, public engine::ui::PointerDownHandler {
 public:
  engine::ui::UiEvent<> onPressEvent;

  void OnPointerDown(const engine::ui::PointerEventData& data) override;
};
