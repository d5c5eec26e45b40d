#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"

// A curved flight between scene objects that may be moving: the start, the control point (plus an
// offset) and the end (plus an offset) are read every frame. On the way the object turns from the
// identity toward the end point's rotation. Lands on the frame that crosses 0.98 s.
class DynamicBezierMovement : public engine::Component, public IUpdatable {
 public:
  static constexpr float MOVEMENT_TIME = 0.98f;

  engine::Ref<engine::GameObject> startPoint;
  engine::Ref<engine::GameObject> controlPoint;
  engine::Ref<engine::GameObject> endPoint;
  glm::vec3 controlPointOffset{0.0f};
  glm::vec3 endPointOffset{0.0f};
  float timeElapsed = 0.0f;
  std::function<void()> onMovementCompletedCallback;

  void StartMovement(engine::GameObject* pStartPoint, engine::GameObject* pControlPoint, engine::GameObject* pEndPoint,
                     glm::vec3 pControlPointOffset, glm::vec3 pEndPointOffset,
                     std::function<void()> onMovementEndCallback = nullptr);

  void ManagedUpdate() override;

  // The flight's point at t from where the three objects are now.
  glm::vec3 CurvePoint(float t) const;
};
