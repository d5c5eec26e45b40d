/*
 * Passes a pointer press on to the listeners of onPressEvent through RunGuarded.
 */
#include "game/ui/pointer_down_actions.h"

#include "game/core/guarded_call.h"

void PointerDownActions::OnPointerDown(const engine::ui::PointerEventData&) {
  RunGuarded(*this, "OrviPressButton.OnPointerDown", [this] { onPressEvent.Invoke(); });
}
