/*
 * Passes a pointer's release on to the listeners of onReleaseEvent through RunGuarded.
 */
#include "game/ui/pointer_up_actions.h"

#include "game/core/guarded_call.h"

void PointerUpActions::OnPointerUp(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviReleaseButton.OnPointerUp", [this] { onReleaseEvent.Invoke(); });
}
