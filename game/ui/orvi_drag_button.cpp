#include "game/ui/orvi_drag_button.h"

#include "game/ui/guarded_call.h"

void OrviDragButton::OnDrag(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviDragButton.OnDrag", [this] { onDragEvent.Invoke(); });
}
