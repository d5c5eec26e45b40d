/*
 * Blends between the positions of two scene objects, with the shared path helpers starting the
 * movement, advancing its clock and ending it.
 */
#include "game/motion/linear_movement.h"

#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/motion/motion_math.h"
#include "game/motion/path_movement.h"

void LinearMovement::StartMovement(engine::GameObject* pStartPoint, engine::GameObject* pEndPoint,
                                   std::function<void()> pCallback) {
  BeginPathMovement(*this, *this);
  timeElapsed = 0.0f;
  startPoint = pStartPoint;
  endPoint = pEndPoint;
  onMovementCompletedCallback = std::move(pCallback);
}

void LinearMovement::ManagedUpdate() {
  AdvancePathMovement(*this, *this, timeElapsed, MOVEMENT_TIME, onMovementCompletedCallback);
  // This runs after the clock step, so on the finishing frame timeElapsed is already 1 and Lerp
  // gives exactly the end point's position.
  const glm::vec3 from = Require(startPoint, "startPoint", "LinearMovement.MyUpdate").transform().position();
  const glm::vec3 to = Require(endPoint, "endPoint", "LinearMovement.MyUpdate").transform().position();
  transform().SetPosition(motion_math::Lerp(from, to, timeElapsed));
}
