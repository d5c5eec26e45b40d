#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/input/input_action.h"
#include "game/input/game_input_actions.h"

// Walks its object along the "Move" stick (no collisions), turns it smoothly to face the way it
// walks, and turns a camera: toward the walking direction while walking, around the object with the
// "Look" stick while standing. Runs on the engine's own frame callback with its own input actions,
// which are on only while the component is enabled.
class ThirdPersonController : public engine::Component {
 public:
  float speed = 5.0f;
  float turnSmoothTime = 0.1f;
  engine::Ref<engine::GameObject> cameraTransform;
  float cameraRotationSpeed = 5.0f;

  std::unique_ptr<GameInputActions> playerInputActions;
  std::shared_ptr<engine::input::InputAction> moveAction, lookAction;
  glm::vec2 movementInput{0.0f};
  glm::vec3 movementDirection{0.0f};
  float turnSmoothVelocity = 0.0f;

  void HandleInput();
  void Move();
  void RotatePlayer();
  void RotateCamera();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Walking() const { return glm::length(movementDirection) >= 0.1f; }
};
