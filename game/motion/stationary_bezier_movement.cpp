/*
 * Keeps three fixed points and places the object on the curve through BezierPoint, while the
 * shared path helpers run the clock and the ending.
 */
#include "game/motion/stationary_bezier_movement.h"

#include "engine/core/transform.h"
#include "game/motion/path_movement.h"

void StationaryBezierMovement::StartMovement(glm::vec3 pStartPosition, glm::vec3 pControlPosition,
                                             glm::vec3 pEndPosition, std::function<void()> onMovementEndCallback) {
  BeginPathMovement(*this, *this);
  startPosition = pStartPosition;
  controlPosition = pControlPosition;
  endPosition = pEndPosition;
  onMovementCompletedCallback = std::move(onMovementEndCallback);
  timeElapsed = 0.0f;
}

void StationaryBezierMovement::ManagedUpdate() {
  AdvancePathMovement(*this, *this, timeElapsed, MOVEMENT_TIME, onMovementCompletedCallback);
  // Elapsed seconds serve directly as the curve parameter, so t stays below 0.95 in flight and
  // becomes 1 on the finishing frame.
  transform().SetPosition(BezierPoint(startPosition, controlPosition, endPosition, timeElapsed));
}
