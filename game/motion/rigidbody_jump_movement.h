#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigid_body.h"
#include "game/core/lifecycle.h"

// Throws its object with one impulse and a random spin, then lets the physics carry it; after the
// jump's time the body is removed and the object stays where it landed. Its clock never restarts,
// so each jump takes a fresh component.
class RigidbodyJumpMovement : public engine::Component, public IUpdatable {
 public:
  static constexpr float JUMP_MAX_TIME = 0.8f;
  static constexpr std::uint8_t JUMP_FORCE = 5;
  static constexpr std::uint8_t TORQUE_FORCE = 28;

  engine::Ref<engine::physics::RigidBody> rb;
  std::function<void()> onMovementCompletedCallback;
  float jumpCounter = 0.0f;
  float duration = 0.0f;

  void StartMovement(glm::vec3 pSpawnDir, glm::vec3 pStartPos, std::function<void()> pCallback = nullptr);
  void StartMovement(glm::vec3 pSpawnDir, glm::vec3 pStartPos, float pDuration,
                     std::function<void()> pCallback = nullptr);
  // Ends the jump now: the action runs once, this component and the body go.
  void Disable();

  void ManagedUpdate() override;

 private:
  engine::Routine Jump(glm::vec3 pSpawnDir);

  bool ended_ = false;
};
