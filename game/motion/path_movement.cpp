/*
 * Works on a clock and an action that the mover owns and passes by reference, so these functions
 * keep no state of their own.
 */
#include "game/motion/path_movement.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/update_managers.h"

void BeginPathMovement(engine::Component& mover, IUpdatable& updatable) {
  mover.gameObject().SetActive(true);
  if (UpdateManager::Instance) UpdateManager::Instance->Add(&updatable);
}

bool AdvancePathMovement(engine::Component& mover, IUpdatable& updatable, float& timeElapsed, float endTime,
                         const std::function<void()>& onCompleted) {
  timeElapsed += mover.time().deltaTime();
  if (timeElapsed < endTime) return false;
  timeElapsed = 1.0f;
  if (onCompleted) {
    // A copy runs: the action may start this mover again, which replaces the stored action mid-call.
    std::function<void()> action = onCompleted;
    action();
  }
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(&updatable);
  // Callers still set the position after this returns, so they rely on the mover staying usable
  // until their update ends.
  engine::Destroy(&mover);
  return true;
}

glm::vec3 BezierPoint(const glm::vec3& s, const glm::vec3& c, const glm::vec3& e, float t) {
  const float u = 1.0f - t;
  // The end point takes two of the four weights: at t = 0.5 they are 1/8 for s, 3/8 for c and 1/2
  // for e.
  return u * u * u * s + 3.0f * u * u * t * c + 3.0f * u * t * t * e + t * t * t * e;
}
