#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// Runs its actions when the pointer leaves the element.
class PointerExitActions : public engine::Component, public engine::ui::PointerExitHandler {
 public:
  engine::ui::UiEvent<> onExitEvent;

  void OnPointerExit(const engine::ui::PointerEventData& data) override;
};
