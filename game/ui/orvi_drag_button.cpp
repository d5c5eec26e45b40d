/*
 * Passes drag events on to onDragEvent, run through RunGuarded.
 */
#include "game/ui/orvi_drag_button.h"

#include "game/core/guarded_call.h"

void OrviDragButton::OnDrag(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviDragButton.OnDrag", [this] { onDragEvent.Invoke(); });
}
