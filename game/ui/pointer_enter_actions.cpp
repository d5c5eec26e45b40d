/*
 * Passes a pointer's entry on to the listeners of onEnterEvent through RunGuarded.
 */
#include "game/ui/pointer_enter_actions.h"

#include "game/core/guarded_call.h"

void PointerEnterActions::OnPointerEnter(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviOverUI.OnPointerEnter", [this] { onEnterEvent.Invoke(); });
}
