#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/lifecycle.h"

// Slides its element onto another element's anchored position over one second, easing out, then
// removes itself a second later. Both rectangles share a parent and anchors. One use per component.
class MoveUIToTarget : public engine::Component, public IUpdatable {
 public:
  engine::Ref<engine::ui::RectTransform> target;
  float counter = 0.0f;
  engine::Ref<engine::ui::RectTransform> ownRect;

  void MoveToTarget(engine::ui::RectTransform* pTarget);
  // With the target set on the scene object.
  void MoveToTarget();

  void ManagedUpdate() override;
};
