#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"

// Carries its object in a straight line from one scene object to another, both followed as they move.
// The elapsed time itself is the fraction of the way, so the object covers 54 % at constant speed and
// jumps onto the end point on the frame that crosses 0.54 s.
class LinearMovement : public engine::Component, public IUpdatable {
 public:
  static constexpr float MOVEMENT_TIME = 0.54f;

  engine::Ref<engine::GameObject> startPoint;
  engine::Ref<engine::GameObject> endPoint;
  float timeElapsed = 0.0f;
  std::function<void()> onMovementCompletedCallback;

  void StartMovement(engine::GameObject* pStartPoint, engine::GameObject* pEndPoint,
                     std::function<void()> pCallback = nullptr);

  void ManagedUpdate() override;
};
