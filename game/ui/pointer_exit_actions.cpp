/*
 * Passes a pointer's exit on to the listeners of onExitEvent through RunGuarded.
 */
#include "game/ui/pointer_exit_actions.h"

#include "game/core/guarded_call.h"

void PointerExitActions::OnPointerExit(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviOutUI.OnPointerExit", [this] { onExitEvent.Invoke(); });
}
