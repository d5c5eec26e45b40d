/*
 * Passes each drag event on to the listeners, without its pointer data.
 */
#include "game/ui/drag_actions.h"

#include "game/core/guarded_call.h"

void DragActions::OnDrag(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviDragButton.OnDrag", [this] { onDragEvent.Invoke(); });
}
