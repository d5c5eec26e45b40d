/*
 * Runs a button's click handlers, but only while the control can be used.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

// The control's own flag, its active state and the groups it inherits from must all agree; the
// groups are looked up last, only if the first two pass.
bool ControlInteractable(const Component& control, bool ownFlag) {
  return ownFlag && control.isActiveAndEnabled() && InheritedGroupState(control.gameObject()).interactable;
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
