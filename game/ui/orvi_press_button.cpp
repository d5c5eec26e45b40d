/*
 * Passes pointer presses on to onPressEvent, run through RunGuarded.
 */
#include "game/ui/orvi_press_button.h"

#include "game/core/guarded_call.h"

void OrviPressButton::OnPointerDown(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviPressButton.OnPointerDown", [this] { onPressEvent.Invoke(); });
}
