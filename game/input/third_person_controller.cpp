/*
 * Each frame reads the "Move" value, turns it into a direction of length one or zero, and uses
 * that to move the object, turn it and steer the camera. The order in Update matters: Move sets
 * movementDirection, which Walking and both rotation steps then read. OnEnable and OnDisable
 * switch the action set that Awake made.
 */
#include "game/input/third_person_controller.h"

#include <cmath>

#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/motion/angle_math.h"

namespace {

const glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Turns `t` by `degrees` about the vertical line through `pivot`: its place and its facing.
void TurnAroundVertical(engine::Transform& t, const glm::vec3& pivot, float degrees) {
  // The offset from the pivot is turned and added back, so distance and height relative to the
  // pivot stay the same.
  const glm::quat q = glm::angleAxis(glm::radians(degrees), kWorldUp);
  t.SetPositionAndRotation(pivot + q * (t.position() - pivot), q * t.rotation());
}

}  // namespace

void ThirdPersonController::Awake() {
  playerInputActions = std::make_unique<GameInputActions>();
  moveAction = playerInputActions->m_Player_Move;
  lookAction = playerInputActions->m_Player_Look;
}

void ThirdPersonController::OnEnable() {
  if (playerInputActions) playerInputActions->Enable();
}

void ThirdPersonController::OnDisable() {
  if (playerInputActions) playerInputActions->Disable();
}

void ThirdPersonController::Update() {
  HandleInput();
  Move();
  RotatePlayer();
  RotateCamera();
}

void ThirdPersonController::HandleInput() {
  movementInput = Require(moveAction, "moveAction", "MyThirdPersonPlayerController.HandleInput").ReadValue<glm::vec2>();
}

void ThirdPersonController::Move() {
  // The stick's y becomes world z: an input of (0, 1) gives the direction (0, 0, 1).
  const glm::vec3 v(movementInput.x, 0.0f, movementInput.y);
  const float length = glm::length(v);
  // Only the direction counts: a slight push walks at full speed.
  movementDirection = length > 0.00001f ? v / length : glm::vec3(0.0f);
  if (Walking()) transform().Translate(movementDirection * speed * time().deltaTime());
}

void ThirdPersonController::RotatePlayer() {
  if (!Walking()) return;
  // Yaw is measured from +z toward +x, hence x before z: the direction (1, 0, 0) gives 90 degrees.
  const float targetYaw = glm::degrees(std::atan2(movementDirection.x, movementDirection.z));
  // turnSmoothVelocity is a field because the smoothing carries its speed from one frame to the
  // next.
  const float yaw = motion_math::SmoothDampAngle(transform().eulerAngles().y, targetYaw, turnSmoothVelocity,
                                                turnSmoothTime, time().deltaTime());
  transform().SetEulerAngles({0.0f, yaw, 0.0f});
}

void ThirdPersonController::RotateCamera() {
  engine::Transform& cam =
      Require(cameraTransform, "cameraTransform", "MyThirdPersonPlayerController.RotateCamera").transform();
  const float dt = time().deltaTime();
  if (Walking()) {
    cam.SetRotation(motion_math::Slerp(cam.rotation(), motion_math::LookRotation(movementDirection, kWorldUp),
                                      cameraRotationSpeed * dt));
    return;
  }
  const glm::vec2 look =
      Require(lookAction, "lookAction", "MyThirdPersonPlayerController.RotateCamera").ReadValue<glm::vec2>();
  TurnAroundVertical(cam, transform().position(), look.x * cameraRotationSpeed * dt);
}
