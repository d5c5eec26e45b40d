/*
 * Turns a pointer drag into a knob position and a stick value. The press stores its point in the
 * parent's space, drags are measured from there, and release restores the captured rest position
 * and sends zero.
 */
#include "engine/ui/on_screen_stick.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void OnScreenStick::CaptureStart() {
  // Captured once: a later capture could take a displaced knob for the rest position.
  if (started_) return;
  started_ = true;
  startPosition_ = RectOf(gameObject()).anchoredPosition();
}

// Follows a ray along z to the parent's z = 0 plane. The parent's space is used because the knob
// itself moves during the drag.
glm::vec2 OnScreenStick::ParentLocal(glm::vec2 screen) const {
  const Transform* parent = transform().parent();
  const glm::mat4 toWorld = parent ? parent->localToWorldMatrix() : glm::mat4(1.0f);
  const glm::mat4 inv = glm::inverse(toWorld);
  const glm::vec3 origin = glm::vec3(inv * glm::vec4(screen, 0.0f, 1.0f));
  const glm::vec3 dir = glm::vec3(inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  if (std::abs(dir.z) < 1e-8f) return glm::vec2(origin);
  return glm::vec2(origin + dir * (-origin.z / dir.z));
}

void OnScreenStick::Send(glm::vec2 v) {
  value_ = v;
  if (sendValue) sendValue(v);
}

void OnScreenStick::OnPointerDown(const PointerEventData& data) {
  CaptureStart();
  pointerDownPosition_ = ParentLocal(data.position);
}

void OnScreenStick::OnDrag(const PointerEventData& data) {
  CaptureStart();
  glm::vec2 delta = ParentLocal(data.position) - pointerDownPosition_;
  const float length = glm::length(delta);
  if (movementRange <= 0.0f) return;
  // With range 50, a drag of (60, 80) has length 100 and becomes (30, 40), sent as (0.6, 0.8).
  if (length > movementRange) delta *= movementRange / length;
  RectOf(gameObject()).SetAnchoredPosition(startPosition_ + delta);
  Send(delta / movementRange);
}

void OnScreenStick::OnPointerUp(const PointerEventData&) {
  CaptureStart();
  RectOf(gameObject()).SetAnchoredPosition(startPosition_);
  Send({0.0f, 0.0f});
}

}  // namespace engine::ui
