#include "game/motion/linear_scale.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/update_managers.h"
#include "game/motion/motion_math.h"

void LinearScale::StartScale(float pStartScale, float pEndScale, ScaleEndAction pEndAction,
                             std::function<void()> onScaleCompletedCallback) {
  startScale = pStartScale;
  endScale = pEndScale;
  endAction = pEndAction;
  callback = std::move(onScaleCompletedCallback);
  timeElapsed = 0.0f;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void LinearScale::ManagedUpdate() {
  timeElapsed += time().deltaTime() * 3.0f;
  const float s = motion_math::Lerp(startScale, endScale, timeElapsed);
  transform().SetLocalScale(glm::vec3(s));
  if (timeElapsed < 1.0f) return;

  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  if (callback) {
    // A copy runs: the action may restart this component, which replaces `callback` mid-call.
    std::function<void()> action = callback;
    action();
  }
  // Read after the action, so a restart inside it decides what happens now.
  switch (endAction) {
    case ScaleEndAction::DestroyGameObject: engine::Destroy(&gameObject()); break;
    case ScaleEndAction::DestroyComponent: engine::Destroy(this); break;
    case ScaleEndAction::None: break;
  }
}
