/*
 * Flies its object along a curve set by three scene objects. StartMovement stores the points,
 * offsets and callback and resets the clock; each ManagedUpdate then advances the clock through
 * the shared path helper and sets the pose from where the objects are at that moment.
 */
#include "game/motion/dynamic_bezier_movement.h"

#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/motion/angle_math.h"
#include "game/motion/path_movement.h"

void DynamicBezierMovement::StartMovement(engine::GameObject* pStartPoint, engine::GameObject* pControlPoint,
                                          engine::GameObject* pEndPoint, glm::vec3 pControlPointOffset,
                                          glm::vec3 pEndPointOffset, std::function<void()> onMovementEndCallback) {
  BeginPathMovement(*this, *this);
  timeElapsed = 0.0f;
  startPoint = pStartPoint;
  controlPoint = pControlPoint;
  endPoint = pEndPoint;
  controlPointOffset = pControlPointOffset;
  endPointOffset = pEndPointOffset;
  onMovementCompletedCallback = std::move(onMovementEndCallback);
}

void DynamicBezierMovement::ManagedUpdate() {
  // Comes before the pose is worked out, so rotation and position below use the same, already
  // advanced time.
  AdvancePathMovement(*this, *this, timeElapsed, MOVEMENT_TIME, onMovementCompletedCallback);
  const glm::quat endRotation = Require(endPoint, "endPoint", "DynamicBezierMovement.MyUpdate").transform().rotation();
  // timeElapsed serves directly as the blend and curve parameter, not divided by MOVEMENT_TIME: at
  // 0.49 s both are taken at 0.49.
  const glm::quat rotation = motion_math::Slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), endRotation, timeElapsed);
  transform().SetPositionAndRotation(CurvePoint(timeElapsed), rotation);
}

glm::vec3 DynamicBezierMovement::CurvePoint(float t) const {
  const char* caller = "DynamicBezierMovement.CurvePoint";
  const glm::vec3 s = Require(startPoint, "startPoint", caller).transform().position();
  const glm::vec3 c = Require(controlPoint, "controlPoint", caller).transform().position() + controlPointOffset;
  const glm::vec3 e = Require(endPoint, "endPoint", caller).transform().position() + endPointOffset;
  return BezierPoint(s, c, e, t);
}
