#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

// Whether a control may be operated: its own flag, and every canvas group above it lets it.
bool ControlInteractable(const Component& control, bool ownFlag);

// Runs its actions when clicked (pressed and released on it) while interactable.
class Button : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  UiEvent<> onClick;

  bool IsInteractable() const { return ControlInteractable(*this, interactable); }
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine::ui
