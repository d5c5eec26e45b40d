#pragma once
#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/core/lifecycle.h"

// The credits panel: opens by animation, then scrolls its content up until closed.
class CreditsController : public engine::Component, public IUpdatable {
 public:
  static constexpr double OPEN_SECONDS = 1.5;   // scaled time the opening animation takes
  static constexpr float SCROLL_SPEED = 30.0f;  // units per second

  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<engine::ui::RectTransform> contentRT;
  glm::vec2 startPos{0.0f};

  // Bound to the panel's buttons. Opening again while opening starts the wait over.
  void OpenCreditsButton();
  // Cancels the opening or the scroll and puts the content back where it started.
  void CloseCreditsButton();

  void ManagedUpdate() override;

 protected:
  void Start() override;

 private:
  engine::Routine StartScrollAfterOpening();

  engine::RoutineId opening_ = 0;
};
