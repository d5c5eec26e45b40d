#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/lifecycle.h"

// Slides its element onto an anchored position (x and y of targetPosition) over one second, easing
// out, then removes itself a second later. One use per component.
class MoveUIToVector : public engine::Component, public IUpdatable {
 public:
  glm::vec3 targetPosition{0.0f};
  float counter = 0.0f;
  engine::Ref<engine::ui::RectTransform> ownRect;

  void MoveToTarget(glm::vec3 pTarget);
  // With the targetPosition set on the scene object.
  void MoveToTarget();

  void ManagedUpdate() override;
};
