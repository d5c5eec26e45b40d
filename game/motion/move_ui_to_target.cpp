/*
 * Checks both rectangles and registers for updates, then leaves the moving, the timing and the
 * ending of the slide to StepUiSlide.
 */
#include "game/motion/move_ui_to_target.h"

#include "engine/core/log.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/ui_slide.h"

void MoveUIToTarget::MoveToTarget(engine::ui::RectTransform* pTarget) {
  ownRect = &Require(GetComponent<engine::ui::RectTransform>(), "own RectTransform", "MoveUIToTarget.MoveToTarget");
  target = &Require(pTarget, "target", "MoveUIToTarget.MoveToTarget");
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

// Goes through the other overload, so a target set beforehand passes the same Require check.
void MoveUIToTarget::MoveToTarget() { MoveToTarget(target.get()); }

void MoveUIToTarget::ManagedUpdate() {
  if (!ownRect || !target) {
    // An element removed mid-slide ends the slide instead of failing every frame.
    if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
    engine::Log::Error("MoveUIToTarget on '" + gameObject().name() + "': " + (ownRect ? "target" : "myRT") +
                       " is gone; the slide stops");
    return;
  }
  // The target's position is read again on each update, so the slide follows a target that moves.
  StepUiSlide(*this, *this, *ownRect, target->anchoredPosition(), counter);
}
