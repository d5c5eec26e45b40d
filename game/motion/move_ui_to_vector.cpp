/*
 * Stores a fixed point and registers for updates, then leaves the moving, the timing and the
 * ending of the slide to StepUiSlide.
 */
#include "game/motion/move_ui_to_vector.h"

#include "engine/core/log.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/ui_slide.h"

void MoveUIToVector::MoveToTarget(glm::vec3 pTarget) {
  ownRect = &Require(GetComponent<engine::ui::RectTransform>(), "own RectTransform", "MoveUIToVector.MoveToTarget");
  targetPosition = pTarget;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void MoveUIToVector::MoveToTarget() { MoveToTarget(targetPosition); }

void MoveUIToVector::ManagedUpdate() {
  if (!ownRect) {
    if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
    engine::Log::Error("MoveUIToVector on '" + gameObject().name() + "': myRT is gone; the slide stops");
    return;
  }
  // The conversion to vec2 drops z: a target of (10, 20, 5) leads to (10, 20).
  StepUiSlide(*this, *this, *ownRect, glm::vec2(targetPosition), counter);
}
