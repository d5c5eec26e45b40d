/*
 * Passes pointer exits on to onExitEvent, run through RunGuarded.
 */
#include "game/ui/orvi_out_ui.h"

#include "game/core/guarded_call.h"

void OrviOutUI::OnPointerExit(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviOutUI.OnPointerExit", [this] { onExitEvent.Invoke(); });
}
