#pragma once
#include <cstdint>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input_action.h"
#include "engine/physics/character_controller.h"
#include "game/core/lifecycle.h"
#include "game/input/game_input_actions.h"

// The run: forward at a fixed speed, sideways toward the lane under the held finger. Owns the
// character's input actions, which the island's free walk and joystick reuse.
class PlayerMovement : public engine::Component, public IUpdatable {
 public:
  // The character's input actions, made at creation; replaced by the next scene's character.
  static std::shared_ptr<GameInputActions> Input;

  engine::Ref<engine::physics::CharacterController> controller;
  engine::Ref<engine::anim::Animator> animator;
  float finalPosX = 0.0f;
  float currentPosX = 0.0f;
  float screenWidth = 0.0f;
  float halfScreenWidth = 0.0f;
  bool started = false;
  bool isMoving = false;

  void StartMoving(const engine::input::CallbackContext& context);
  void StopMoving(const engine::input::CallbackContext& context);
  // Once per scene; later calls are ignored.
  void StartGame();
  void ManagedUpdate() override;
  void Die();
  void StopAndDefeat();
  void RunCompleted();
  void StartCompleteRunAnimation();
  void Finish();
  void StartFreeMovement();
  // The forward speed is fixed; the stat is accepted and ignored.
  void SetWalkSpeed(float pWalkSpeed);

  static void ResetForTests() { Input.reset(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static constexpr float MAX_X_ON_MAP = 3.8f;
  static constexpr std::uint8_t RUN_SPEED = 6;
  static constexpr std::uint8_t SIDE_SPEED = 7;

  void RemoveClickHandlers();

  std::shared_ptr<GameInputActions> ownInput_;
  int performedListener_ = 0;
  int canceledListener_ = 0;
};
