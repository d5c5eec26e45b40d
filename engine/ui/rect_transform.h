#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Components on the same object hear when the rectangle's size or placement in its own space changes
// (a parent was resized, the screen turned, a size was set).
class RectDimensionsListener {
 public:
  virtual ~RectDimensionsListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

// The rectangle of a user-interface element, placed against its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an anchored position and a size delta.
//
// The engine Transform stays the one source of the element's position: the anchored position is read
// from and written to its local position, so children follow and moving the transform moves the
// rectangle. A change of this rectangle keeps every child's anchored position and size delta, moving
// and stretching the children as their anchors say.
class RectTransform : public Component, public Animatable {
 public:
  RectTransform();
  ~RectTransform() override;

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  // Setters keep the anchored position; a new anchor or pivot therefore moves the rectangle.
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);

  // Corner offsets from the anchors: lower-left and upper-right.
  glm::vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  glm::vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in its own local space (the pivot is the origin).
  Rect rect() const;
  // Grows whenever rect() changes through this rectangle's setters or a refitting parent, so that
  // graphics can tell a still rectangle without climbing their parents.
  std::uint32_t rectChangeCount() const { return rectChanges_; }
  // Sets the width or height by changing the size delta, whatever the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Lower left, upper left, upper right, lower right.
  std::array<glm::vec3, 4> GetLocalCorners() const;
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // Bounds of the world corners: screen pixels (origin bottom left) under a screen-space canvas.
  Rect screenRect() const;
  // The screen point on this rectangle's plane, in its local space. False when the plane is edge-on.
  bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // The rectangle of the parent object (empty at the origin when it has none).
  RectTransform* parentRectTransform() const;
  // Reparents; without `worldPositionStays` the anchored position (not the local position) is kept.
  void SetParent(RectTransform* parent, bool worldPositionStays = true);

  // "anchoredPosition.x", "sizeDelta.y", "anchorMin.x", "pivot.y" and the like.
  bool SetAnimatedValue(const std::string& property, float value) override;

 private:
  Rect parentRect() const;
  glm::vec2 AnchorReference(const Rect& parent) const;
  Rect RectWithin(const Rect& parent) const;
  template <typename Mutate>
  void ChangeKeepingAnchoredPosition(Mutate mutate);
  // This rectangle went from `before` to rect(): refits the children and tells the listeners.
  void AfterRectChange(const Rect& before);
  void ParentRectChanged(const Rect& oldParent, const Rect& newParent);

  // The parent's rectangle, remembered with the parent it belongs to (rect() climbs the whole chain).
  mutable GameObject* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  std::uint32_t rectChanges_ = 0;
};

// The object's rectangle, added when it has none yet.
RectTransform& RectOf(GameObject& object);
// A child object with a rectangle at anchored position 0.
RectTransform& CreateUiObject(GameObject& parent, const std::string& name);

}  // namespace engine::ui
