#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"

// Patrols from side to side across the track. May sit on an obstacle or on a target.
class MoveObstacle : public engine::Component, public IUpdatable {
 public:
  static constexpr float MIN_X = -2.8f;
  static constexpr float MAX_X = 2.8f;
  static constexpr std::uint8_t SPEED = 3;  // units per second

  std::int8_t dir = 1;

  void ManagedUpdate() override;
  // Stops where it is.
  void Stop();

 protected:
  void Start() override;
  void OnDestroy() override;
};
