#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// One pooled text of the screen overlay. Its animation plays on "Spawn" and ends with "AnimationEnd".
class PopUpText : public engine::Component, public engine::EventReceiver {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::anim::Animator> animator;

  // Places it at (x, y, 0), fills and colours it, and starts its animation.
  void Spawn(const std::string& pText, glm::vec2 pPos, glm::vec4 pColor);
  // The end of its animation: back to the spawner's queue.
  void AnimationEnd();

  bool ReceiveEvent(const std::string& name) override;
};
