#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer (the mouse or a finger) as the event system sees it. Positions are screen pixels
// with the origin at the bottom left.
struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // since the last event of this pointer
  glm::vec2 pressPosition{0.0f};
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerEnter;          // topmost element under the pointer
  Ref<GameObject> pointerPress;          // the element that took the press
  Ref<GameObject> rawPointerPress;       // the element that was hit by the press
  Ref<GameObject> pointerDrag;           // the element that is being dragged
  std::vector<Ref<GameObject>> hovered;  // every element the pointer is inside, deepest first
};

// Interfaces a component implements to receive pointer events. An event goes to the topmost element
// under the pointer, or to the nearest object above it that has a handler for that event.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
// Goes to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// A press and release on the same element, unless a drag of another element came between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};
// Drags start once a pressed pointer moves the event system's drag threshold from its press.
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
// The selected element (one at a time) receives typed text.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnBackspace() = 0;
  virtual void OnSubmit() = 0;
};

}  // namespace engine::ui
