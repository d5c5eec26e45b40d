/*
 * Swings the element around a remembered home position, and restores that position through Stop,
 * whether the time runs out or the element is disabled.
 */
#include "game/motion/ui_shake.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

namespace {
engine::ui::RectTransform& Rect(engine::Component& c) {
  return Require(c.GetComponent<engine::ui::RectTransform>(), "the shaken object's RectTransform", "UIShake");
}
}  // namespace

void UIShake::Shake() {
  // Home is read only at rest: read mid-shake, it would include the current offset and the element
  // would end up displaced.
  if (!shaking_) home_ = Rect(*this).anchoredPosition();
  elapsed_ = 0.0f;
  if (shaking_) return;
  shaking_ = true;
  Require(UpdateManager::Instance, "UpdateManager.Instance", "UIShake.Shake").Add(this);
}

void UIShake::ManagedUpdate() {
  elapsed_ += time().deltaTime();
  if (elapsed_ >= DURATION) return Stop();
  // The fade falls in a straight line from 1 to 0: at 0.175 s it is 0.5, which limits the swing to
  // 9 units.
  const float fade = 1.0f - elapsed_ / DURATION;
  const float swing = std::sin(glm::two_pi<float>() * FREQUENCY * elapsed_);
  Rect(*this).SetAnchoredPosition(home_ + glm::vec2(AMPLITUDE * fade * swing, 0.0f));
}

// Hidden mid-shake (the menu closing, say), it must not be left off its place.
void UIShake::OnDisable() {
  if (shaking_) Stop();
}

void UIShake::Stop() {
  shaking_ = false;
  Rect(*this).SetAnchoredPosition(home_);
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}
