/*
 * Turns the "Look" value into an angle and applies it to the aim pivot and the sprite. Awake makes
 * the action set and registers TouchPos on updateEvent; Update just raises that event, so the
 * aiming runs as a listener.
 */
#include "game/input/rotate_to_mouse_2d.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "game/core/singleton.h"

void RotateToMouse2D::Awake() {
  inputs = std::make_unique<GameInputActions>();
  inputs->Enable();
  Require(crossHair, "crossHaire", "RotateToMouse2D.Awake").SetActive(false);
  updateEvent.AddListener([this] { TouchPos(); });
}

void RotateToMouse2D::Update() { updateEvent.Invoke(); }

void RotateToMouse2D::TouchPos() {
  const char* caller = "RotateToMouse2D.TouchPos";
  const glm::vec2 v = Require(inputs.get(), "inputs", caller).m_Player_Look->ReadValue<glm::vec2>();
  // For v = (-1, 1) the angle is 135 degrees and side is -1; for v = (0, 0) the angle is 0 and
  // side is 1, so the aim returns to +x.
  angle_ = glm::degrees(std::atan2(v.y, v.x));
  engine::Transform& aim = Require(aimTrans, "aimTrans", caller).transform();
  aim.SetEulerAngles({0.0f, 0.0f, angle_});
  // Mirrored to the left; the aim is flipped too so that it is not drawn upside down there.
  const float side = v.x >= 0.0f ? 1.0f : -1.0f;
  Require(playerSpr, "playerSpr", caller).transform().SetLocalScale({side, 1.0f, 1.0f});
  aim.SetLocalScale({1.0f, side, 1.0f});
}
