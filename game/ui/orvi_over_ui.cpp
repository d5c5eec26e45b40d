/*
 * Passes pointer entries on to onEnterEvent, run through RunGuarded.
 */
#include "game/ui/orvi_over_ui.h"

#include "game/core/guarded_call.h"

void OrviOverUI::OnPointerEnter(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviOverUI.OnPointerEnter", [this] { onEnterEvent.Invoke(); });
}
