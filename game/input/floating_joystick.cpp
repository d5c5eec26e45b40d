#include "game/input/floating_joystick.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/graphic.h"
#include "game/core/singleton.h"

namespace {
// Walked by hand: the joystick wakes as the island opens, in a frame of play, and a collected list allocates.
void StopRaycasts(const engine::GameObject& object) {
  for (const auto& c : object.components())
    if (auto* graphic = dynamic_cast<engine::ui::Graphic*>(c.get())) graphic->raycastTarget = false;
  for (const auto& child : object.children()) StopRaycasts(*child);
}
}  // namespace

// References set on the scene object are kept; the missing ones are found as the joystick is laid out.
void FloatingJoystick::Awake() {
  if (!joystickT && transform().childCount() > 0) joystickT = &transform().GetChild(0)->gameObject();
  if (joystickT) {
    if (!stick) stick = joystickT->GetComponentInChildren<engine::ui::OnScreenStick>(true);
    if (!canvasGroup) canvasGroup = joystickT->GetComponent<engine::ui::CanvasGroup>();
    // Touches go to the joystick's area, never to the hidden graphic left where the last one was.
    StopRaycasts(*joystickT);
  }
  if (!raycaster) raycaster = GetComponentInParent<engine::ui::Canvas>();
  // The knob drives the device control that "Move" reads, like a real stick would.
  if (stick && !stick->sendValue) {
    engine::ui::OnScreenStick* s = stick.get();
    engine::Engine* e = &engine();
    stick->sendValue = [s, e](glm::vec2 v) {
      if (auto* input = e->GetSystem<engine::input::InputSystem>()) input->SetControlValue(s->controlPath, v);
    };
  }
  if (canvasGroup) canvasGroup->alpha = 0.0f;
}

// Shown where the finger went down. The press event's own position is used: the input actions take
// the new position only at the next frame's input phase, so "ClickPosition" still holds the last one here.
void FloatingJoystick::OnPointerDown(const engine::ui::PointerEventData& data) {
  auto& graphic = Require(joystickT, "joystickT", "OrviJoystick.OnPointerDown");
  graphic.transform().SetPosition({data.position.x, data.position.y, 0.0f});
  StopFade();
  Require(canvasGroup, "canvasGroup", "OrviJoystick.OnPointerDown").alpha = 1.0f;
}

void FloatingJoystick::OnDrag(const engine::ui::PointerEventData& data) {
  Require(stick, "stick", "OrviJoystick.OnDrag").OnDrag(data);
}

void FloatingJoystick::OnPointerUp(const engine::ui::PointerEventData& data) {
  Require(stick, "stick", "OrviJoystick.OnPointerUp").OnPointerUp(data);
  StopFade();
  if (canvasGroup && canvasGroup->alpha > 0.0f) fading_ = StartRoutine(FadeOut());
}

void FloatingJoystick::StopFade() {
  if (fading_ == 0) return;
  StopRoutine(fading_);
  fading_ = 0;
}

engine::Routine FloatingJoystick::FadeOut() {
  while (canvasGroup && canvasGroup->alpha > 0.0f) {
    co_await waitForEndOfFrame;
    if (!canvasGroup) break;
    canvasGroup->alpha = std::max(0.0f, canvasGroup->alpha - fadeSpeed * time().deltaTime());
  }
  fading_ = 0;
}
