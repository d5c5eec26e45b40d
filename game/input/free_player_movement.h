#pragma once
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "game/core/lifecycle.h"
#include "game/input/game_input_actions.h"

class FloatingJoystick;

// The island walk with the joystick: turns toward the stick and walks forward only where the island's
// ground lies half a unit ahead; the character stays at y = 0.
class FreePlayerMovement : public engine::Component, public IUpdatable {
 public:
  static constexpr int TERRAIN_LAYER = 8192;  // layer mask of walkable ground: layer 13 alone

  static std::shared_ptr<GameInputActions> Input;

  engine::Ref<engine::physics::CharacterController> controller;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<FloatingJoystick> joystick;
  float movementSpeed = 0.0f;
  float rotationSpeed = 0.0f;
  bool isMoving = false;

  void InitMe(std::shared_ptr<GameInputActions> pInput, engine::anim::Animator* pAnim);
  void ManagedUpdate() override;
  // The win window opened: no more walking and no joystick.
  void RemoveJoystick();

  static void ResetForTests() { Input.reset(); }

 protected:
  void Start() override;

 private:
  static constexpr float PROBE_AHEAD = 0.5f;
  static constexpr float PROBE_HEIGHT = 1.0f;
  static constexpr float PROBE_LENGTH = 10000.0f;
};
