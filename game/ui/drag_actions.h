#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

// Runs its actions on every pointer movement while the element is dragged.
class DragActions : public engine::Component, public engine::ui::DragHandler {
 public:
  engine::ui::UiEvent<> onDragEvent;

  void OnDrag(const engine::ui::PointerEventData& data) override;
};
