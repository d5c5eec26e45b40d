/*
 * Gives the object a new physics body, pushes it at the end of the frame and counts time until the
 * jump is over. StartMovement sets this up, the Jump routine applies the impulses, and
 * ManagedUpdate calls Disable when the duration is reached. The ended_ flag ties them together, so
 * a jump that ends early gets no late push.
 */
#include "game/motion/rigidbody_jump_movement.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/update_managers.h"

void RigidbodyJumpMovement::StartMovement(glm::vec3 pSpawnDir, glm::vec3 pStartPos, std::function<void()> pCallback) {
  StartMovement(pSpawnDir, pStartPos, JUMP_MAX_TIME, std::move(pCallback));
}

void RigidbodyJumpMovement::StartMovement(glm::vec3 pSpawnDir, glm::vec3 pStartPos, float pDuration,
                                          std::function<void()> pCallback) {
  gameObject().SetActive(true);
  transform().SetPosition(pStartPos);
  if (rb) {
    // Started again while flying: the old body must not stay behind to fight the new one over the pose.
    rb->SetEnabled(false);
    engine::Destroy(rb.get());
  }
  rb = &gameObject().AddComponent<engine::physics::RigidBody>();
  StartRoutine(Jump(pSpawnDir));
  onMovementCompletedCallback = std::move(pCallback);
  duration = pDuration;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

engine::Routine RigidbodyJumpMovement::Jump(glm::vec3 pSpawnDir) {
  co_await engine::WaitForEndOfFrame();
  if (ended_ || !rb) co_return;  // ended (or the body removed) before the frame was over
  // The direction is not normalised, so its length scales the throw: length 1 gives an impulse of
  // 5, length 2 gives 10.
  rb->AddForce(pSpawnDir * static_cast<float>(JUMP_FORCE), engine::physics::ForceMode::Impulse);
  const glm::vec3 r = engine().random.InsideUnitSphere();
  rb->AddRelativeTorque(r * static_cast<float>(TORQUE_FORCE), engine::physics::ForceMode::Impulse);
}

void RigidbodyJumpMovement::ManagedUpdate() {
  jumpCounter += time().deltaTime();
  if (duration <= jumpCounter) Disable();
}

void RigidbodyJumpMovement::Disable() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  if (ended_) return;
  // Set before the action runs, so an action that calls Disable again returns at the check above
  // and is not run twice.
  ended_ = true;
  if (onMovementCompletedCallback) {
    std::function<void()> action = onMovementCompletedCallback;
    action();
  }
  engine::Destroy(this);
  if (rb) engine::Destroy(rb.get());
}
