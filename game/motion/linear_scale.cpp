#include "game/motion/linear_scale.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/update_managers.h"
#include "game/motion/orvi_math.h"

void LinearScale::StartScale(float pStartScale, float pEndScale, CompleteBehavoir pCompleteBehavoir,
                             std::function<void()> onScaleCompletedCallback) {
  startScale = pStartScale;
  endScale = pEndScale;
  onCompleteBehavoir = pCompleteBehavoir;
  callback = std::move(onScaleCompletedCallback);
  timeElapsed = 0.0f;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void LinearScale::MyUpdate() {
  timeElapsed += time().deltaTime() * 3.0f;
  const float s = Orvi::Math::Lerp(startScale, endScale, timeElapsed);
  transform().SetLocalScale(glm::vec3(s));
  if (timeElapsed < 1.0f) return;

  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  if (callback) {
    // A copy runs: the action may restart this component, which replaces `callback` mid-call.
    std::function<void()> action = callback;
    action();
  }
  // Read after the action, so a restart inside it decides what happens now.
  switch (onCompleteBehavoir) {
    case CompleteBehavoir::DestroyGameObject: engine::Destroy(&gameObject()); break;
    case CompleteBehavoir::DestroyComponent: engine::Destroy(this); break;
    case CompleteBehavoir::None: break;
  }
}
