#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/pointer_events.h"

// A floating joystick: hidden until the screen is touched, shown under the finger, turns drags into the
// stick value that "Move" reads, and fades out after release.
class FloatingJoystick : public engine::Component,
                     public engine::ui::PointerDownHandler,
                     public engine::ui::DragHandler,
                     public engine::ui::PointerUpHandler {
 public:
  engine::detail::WaitAwaiter waitForEndOfFrame = engine::WaitForEndOfFrame();
  engine::Ref<engine::GameObject> joystickT;
  engine::Ref<engine::ui::OnScreenStick> stick;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Canvas> raycaster;
  float fadeSpeed = 1.0f;

  void OnPointerDown(const engine::ui::PointerEventData& data) override;
  void OnDrag(const engine::ui::PointerEventData& data) override;
  void OnPointerUp(const engine::ui::PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  engine::Routine FadeOut();
  void StopFade();

  engine::RoutineId fading_ = 0;
};
