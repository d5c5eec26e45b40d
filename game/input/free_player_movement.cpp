/*
 * Walks the player over the island from the "Move" action. Start hides the joystick until InitMe
 * supplies the input and animator, enables the controller and registers for updates; from then on
 * ManagedUpdate turns, probes the ground, moves and resets the height each frame. RemoveJoystick
 * ends the registration.
 */
#include "game/input/free_player_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/input/floating_joystick.h"

std::shared_ptr<GameInputActions> FreePlayerMovement::Input;

namespace {

glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
  // q and -q are the same rotation, so flipping the sign makes the blend take the shorter way
  // round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(
      glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

// The facing whose forward (+z) points along `dir`, upright.
glm::quat LookRotation(glm::vec3 dir) { return glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0)); }

}  // namespace

void FreePlayerMovement::Start() {
  Require(joystick, "joystick", "FreePlayerMovement.Start").gameObject().SetActive(false);
}

void FreePlayerMovement::InitMe(std::shared_ptr<GameInputActions> pInput, engine::anim::Animator* pAnim) {
  controller = GetComponent<engine::physics::CharacterController>();
  animator = pAnim;
  Input = std::move(pInput);
  Require(Input.get(), "input actions", "FreePlayerMovement.InitMe").Enable();
  Require(controller, "controller", "FreePlayerMovement.InitMe").SetEnabled(true);
  Require(joystick, "joystick", "FreePlayerMovement.InitMe").gameObject().SetActive(true);
  Require(UpdateManager::Instance, "UpdateManager", "FreePlayerMovement.InitMe").Add(this);
}

void FreePlayerMovement::ManagedUpdate() {
  auto& cc = Require(controller, "controller", "FreePlayerMovement.MyUpdate");
  const float dt = time().deltaTime();
  const glm::vec2 m =
      Require(Input.get(), "input actions", "FreePlayerMovement.MyUpdate").Player().Move().ReadValue<glm::vec2>();
  const glm::vec3 p = transform().position();

  // This is a squared length, so a stick deflection under 0.00001 counts as rest.
  if (glm::dot(m, m) < 1e-10f) {
    isMoving = false;
  } else {
    isMoving = true;
    const glm::quat facing = LookRotation(glm::vec3(m.x, 0.0f, m.y));
    // The share turned is capped at 1 so that a long frame can't overshoot: speed 10 at 0.02 s
    // turns 0.2 of the way, at 0.5 s the whole way.
    transform().SetRotation(Nlerp(transform().rotation(), facing, std::min(rotationSpeed * dt, 1.0f)));

    const glm::vec3 forward = transform().forward();
    // The ray starts 1 above and 0.5 ahead of the frame's starting position, along the facing just
    // turned to, and points straight down.
    engine::Ray probe{p + glm::vec3(0.0f, PROBE_HEIGHT, 0.0f) + forward * PROBE_AHEAD, glm::vec3(0.0f, -1.0f, 0.0f)};
    auto& world =
        Require(engine::physics::PhysicsWorld::Find(engine()), "physics world", "FreePlayerMovement.MyUpdate");
    // Without ground ahead the character still turns and isMoving stays true; only the step is
    // left out.
    if (world.Raycast(probe, PROBE_LENGTH, static_cast<std::uint32_t>(TERRAIN_LAYER)))
      cc.Move({forward.x * movementSpeed * dt, 0.0f, forward.z * movementSpeed * dt});
  }

  Require(animator, "animator", "FreePlayerMovement.MyUpdate").SetBool("Moving", isMoving);

  // The controller is off while the position is written directly; x and z keep the result of the
  // move.
  cc.SetEnabled(false);
  const glm::vec3 q = transform().position();
  transform().SetPosition({q.x, 0.0f, q.z});
  cc.SetEnabled(true);
}

void FreePlayerMovement::RemoveJoystick() {
  // Unregistering comes first, so no later update looks for the destroyed joystick.
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  if (joystick) engine::Destroy(&joystick->gameObject());
}
