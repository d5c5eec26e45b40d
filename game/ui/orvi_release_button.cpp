/*
 * Passes pointer releases on to onReleaseEvent, run through RunGuarded.
 */
#include "game/ui/orvi_release_button.h"

#include "game/core/guarded_call.h"

void OrviReleaseButton::OnPointerUp(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviReleaseButton.OnPointerUp", [this] { onReleaseEvent.Invoke(); });
}
