#pragma once
#include <functional>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"
#include "game/motion/scale_end_action.h"

// Scales its object uniformly from one factor to another in a third of a second, then runs its
// completion action and applies its completion behaviour.
class LinearScale : public engine::Component, public IUpdatable {
 public:
  float startScale = 0.0f;
  float endScale = 0.0f;
  float timeElapsed = 0.0f;
  std::function<void()> callback;
  ScaleEndAction endAction = ScaleEndAction::DestroyGameObject;

  // Restarts from pStartScale; does not activate the object. The action may start this same
  // component again: it runs after the component has unregistered.
  void StartScale(float pStartScale, float pEndScale, ScaleEndAction pEndAction,
                  std::function<void()> onScaleCompletedCallback = nullptr);

  void ManagedUpdate() override;
};
