/*
 * Computes a rectangle from its parent's rectangle, anchors, pivot and size delta, and passes
 * changes down the tree. Nothing stores the resulting rectangle: rect() derives it on demand by
 * climbing the parents. Setters therefore record the old rectangle and anchored position first,
 * change the fields, write the position back, and let AfterRectChange compare old with new. That
 * call refits the children, which repeat it for their own children.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/component_revision.h"

namespace engine::ui {

RectTransform::RectTransform() { NoteComponentMadeOrDestroyed(); }
RectTransform::~RectTransform() { NoteComponentMadeOrDestroyed(); }

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* p = gameObject().parent();
  if (!p) return nullptr;
  // The remembered rectangle counts only for the same parent; a null reference falls through to a
  // fresh lookup.
  if (p == parentSeen_)
    if (RectTransform* known = parentRect_.get()) return known;
  RectTransform* found = p->GetComponent<RectTransform>();
  // Only a found rectangle is kept: one may still be added to the parent later.
  parentSeen_ = found ? p : nullptr;
  parentRect_ = found;
  return found;
}

// A parent object without a RectTransform gives the same empty rectangle as no parent at all.
Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const glm::vec2 anchor = glm::mix(anchorMin_, anchorMax_, pivot_);
  return parent.min() + parent.size() * anchor;
}

// The anchors' span of the parent plus the size delta. In a parent 200 wide, anchors 0 to 1 with
// delta -20 give a width of 180, and pivot 0.5 puts the left edge at -90. Equal anchors leave the
// size delta as the whole size.
Rect RectTransform::RectWithin(const Rect& parent) const {
  const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const glm::vec2 origin = -pivot_ * size;
  return {origin.x, origin.y, size.x, size.y};
}

Rect RectTransform::rect() const { return RectWithin(parentRect()); }

glm::vec2 RectTransform::anchoredPosition() const {
  return glm::vec2(transform().localPosition()) - AnchorReference(parentRect());
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  const glm::vec2 local = AnchorReference(parentRect()) + v;
  transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

template <typename Mutate>
void RectTransform::ChangeKeepingAnchoredPosition(Mutate mutate) {
  // Both values depend on the fields that mutate() changes, so they must be read before it runs.
  const glm::vec2 kept = anchoredPosition();
  const Rect before = rect();
  mutate();
  SetAnchoredPosition(kept);
  AfterRectChange(before);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  ChangeKeepingAnchoredPosition([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  ChangeKeepingAnchoredPosition([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  ChangeKeepingAnchoredPosition([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(glm::vec2 v) {
  ChangeKeepingAnchoredPosition([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  ChangeKeepingAnchoredPosition([&] { sizeDelta_ = v; });
}

// Moves the lower-left corner and leaves offsetMax as it was. With pivot 0.5, a shift of 10 takes
// 10 off the size delta and moves the anchored position by 5.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 shift = v - offsetMin();
  const glm::vec2 position = anchoredPosition() + shift * (glm::vec2(1.0f) - pivot_);
  const Rect before = rect();
  sizeDelta_ -= shift;
  SetAnchoredPosition(position);
  AfterRectChange(before);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 shift = v - offsetMax();
  // The mirror case: the pivot's share of the growth moves the position, so with pivot 0 only the
  // size delta changes.
  const glm::vec2 position = anchoredPosition() + shift * pivot_;
  const Rect before = rect();
  sizeDelta_ += shift;
  SetAnchoredPosition(position);
  AfterRectChange(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const glm::vec2 parentSize = parentRect().size();
  glm::vec2 delta = sizeDelta_;
  // In a parent 400 wide, anchors 0.25 to 0.75 already span 200, so a width of 150 needs a delta
  // of -50.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

// rect() is relative to the pivot, so merely moving the element ends here at the comparison.
// Children are refitted before this object's listeners run, and listeners are called only when the
// size differs.
void RectTransform::AfterRectChange(const Rect& before) {
  const Rect now = rect();
  if (now == before) return;
  ++rectChanges_;
  for (const auto& child : gameObject().children())
    if (auto* rt = child->GetComponent<RectTransform>()) rt->ParentRectChanged(before, now);
  if (before.size() != now.size())
    for (auto* listener : gameObject().GetComponents<RectDimensionsListener>())
      listener->OnRectTransformDimensionsChange();
}

// The parent already has its new rectangle by now, so anchoredPosition() and rect() would mix old
// and new state. The old values are rebuilt from `oldParent` instead.
void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
  const glm::vec2 kept = glm::vec2(transform().localPosition()) - AnchorReference(oldParent);
  const Rect before = RectWithin(oldParent);
  const glm::vec2 local = AnchorReference(newParent) + kept;
  transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
  AfterRectChange(before);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
          glm::vec3(r.xMax(), r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  const glm::mat4 m = transform().localToWorldMatrix();
  for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
  return corners;
}

Rect RectTransform::screenRect() const {
  const auto corners = GetWorldCorners();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
  // A ray along +z through the screen point, met with the rectangle's plane (z = 0 in local space).
  const glm::mat4 inv = glm::inverse(transform().localToWorldMatrix());
  const glm::vec3 origin = glm::vec3(inv * glm::vec4(screenPoint, 0.0f, 1.0f));
  const glm::vec3 dir = glm::vec3(inv * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
  // An edge-on plane would make the division below blow up.
  if (std::abs(dir.z) < 1e-8f) return false;
  const float t = -origin.z / dir.z;
  local = glm::vec2(origin + dir * t);
  // A matrix without an inverse, such as one with zero scale, can yield infinities or NaN; these
  // count as a miss.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  glm::vec2 local;
  return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
  // Read before reparenting, because the reference point depends on the parent.
  const glm::vec2 kept = anchoredPosition();
  transform().SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
  if (!worldPositionStays) SetAnchoredPosition(kept);
}

bool RectTransform::SetAnimatedValue(const std::string& property, float value) {
  const auto dot = property.find('.');
  // Exactly one character must follow the first dot: "pivot.x" passes, "pivot" and "pivot.xy"
  // don't.
  if (dot == std::string::npos || dot + 2 != property.size()) return false;
  const char axis = property[dot + 1];
  if (axis != 'x' && axis != 'y') return false;
  const int i = axis == 'x' ? 0 : 1;
  const std::string field = property.substr(0, dot);
  // Replaces one axis and keeps the other, then the setters below do the refitting.
  auto with = [&](glm::vec2 v) {
    v[i] = value;
    return v;
  };
  if (field == "anchoredPosition") {
    SetAnchoredPosition(with(anchoredPosition()));
  } else if (field == "sizeDelta") {
    SetSizeDelta(with(sizeDelta_));
  } else if (field == "anchorMin") {
    SetAnchorMin(with(anchorMin_));
  } else if (field == "anchorMax") {
    SetAnchorMax(with(anchorMax_));
  } else if (field == "pivot") {
    SetPivot(with(pivot_));
  } else {
    return false;
  }
  return true;
}

RectTransform& RectOf(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(GameObject& parent, const std::string& name) {
  RectTransform& rt = RectOf(parent.CreateChild(name));
  // Needed because a local position of zero is not always anchored position zero: in a 100 by 100
  // parent with pivot (0, 0), centred anchors would read it as (-50, -50).
  rt.SetAnchoredPosition({0.0f, 0.0f});
  return rt;
}

}  // namespace engine::ui
