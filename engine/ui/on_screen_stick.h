#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

// A stick knob dragged by a pointer. The drag from the press point, limited to `movementRange`
// (units of the parent's rectangle), moves the knob and is sent as a value of length 0 to 1;
// releasing puts the knob back and sends zero.
class OnScreenStick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  float movementRange = 50.0f;
  // The input control the value stands for, such as "<Gamepad>/leftStick".
  std::string controlPath = "<Gamepad>/leftStick";
  // Receives every new value; the game binds it to its input system's control.
  std::function<void(glm::vec2)> sendValue;

  glm::vec2 value() const { return value_; }

  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 protected:
  void Start() override { CaptureStart(); }

 private:
  void CaptureStart();
  glm::vec2 ParentLocal(glm::vec2 screen) const;
  void Send(glm::vec2 v);

  bool started_ = false;
  glm::vec2 startPosition_{0.0f};
  // Where the press was, in the parent's space; the parent's origin until a press is seen.
  glm::vec2 pointerDownPosition_{0.0f};
  glm::vec2 value_{0.0f};
};

}  // namespace engine::ui
