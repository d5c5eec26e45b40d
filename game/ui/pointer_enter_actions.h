#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// Runs its actions when the pointer enters the element.
class PointerEnterActions : public engine::Component, public engine::ui::PointerEnterHandler {
 public:
  engine::ui::UiEvent<> onEnterEvent;

  void OnPointerEnter(const engine::ui::PointerEventData& data) override;
};
