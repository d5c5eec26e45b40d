#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"

// A curved flight between fixed world positions; the rotation is left alone. Lands on the frame that
// crosses 0.95 s.
class StationaryBezierMovement : public engine::Component, public IUpdatable {
 public:
  static constexpr float MOVEMENT_TIME = 0.95f;

  glm::vec3 startPosition{0.0f};
  glm::vec3 controlPosition{0.0f};
  glm::vec3 endPosition{0.0f};
  float timeElapsed = 0.0f;
  std::function<void()> onMovementCompletedCallback;

  void StartMovement(glm::vec3 pStartPosition, glm::vec3 pControlPosition, glm::vec3 pEndPosition,
                     std::function<void()> onMovementEndCallback = nullptr);

  void ManagedUpdate() override;
};
