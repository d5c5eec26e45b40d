/*
 * Blends from the element's current position, so no start point is stored.
 */
#include "game/motion/ui_slide.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/update_managers.h"
#include "game/motion/motion_math.h"

void StepUiSlide(engine::Component& self, IUpdatable& updatable, engine::ui::RectTransform& rt, glm::vec2 target,
                 float& counter) {
  counter += self.time().deltaTime();
  // The share applies to what is left: with 100 units remaining, a counter of 0.5 moves the
  // element 50.
  rt.SetAnchoredPosition(motion_math::Lerp(rt.anchoredPosition(), target, counter));
  if (counter > 1.0f) {
    if (UpdateManager::Instance) UpdateManager::Instance->Remove(&updatable);
    engine::Destroy(&self, 1.0f);
  }
}
