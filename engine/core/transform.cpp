/*
 * Holds an object's local pose, derives its world pose on demand, and moves the object within the
 * tree. Local setters store a value and MarkMoved flags the subtree; world getters go through
 * Refresh, which updates the parent first. World setters convert their value through the parent
 * and end in the local setters, so all pose changes are marked the same way. Reparenting passes
 * the owning pointer between a parent's children and the scene's roots.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Wraps into 0 to 360, with 360 excluded: -90 gives 270. A tiny negative such as -0.00001 would
// land just under 360, so it is snapped to 0.
float Normalize360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9999f) r = 0.0f;
  return r;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // EulerFromQuat reads its angles from matrix cells that fit this order only; change both
  // together.
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm stores columns first, so this swaps the indices to read as row, column.
  auto M = [&](int r, int c) { return m[c][r]; };
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  const float sx = glm::clamp(-M(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(M(0, 2), M(2, 2));
    z = std::atan2(M(1, 0), M(1, 1));
  } else {
    // With x at a right angle, y and z turn about the same axis and only their combination can be
    // recovered. It all goes into y: (90, 30, 10) comes back as (90, 20, 0), which is the same
    // rotation.
    y = std::atan2(-M(2, 0), M(0, 0));
    z = 0.0f;
  }
  return {Normalize360(glm::degrees(x)), Normalize360(glm::degrees(y)), Normalize360(glm::degrees(z))};
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

namespace {
// Bitwise, so that writing the same value back (the common case) marks nothing, and a sign of zero
// that would change the stored bits still counts as a change.
template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (Same(p, localPosition_)) return;
  localPosition_ = p;
  MarkMoved();
}

void Transform::SetLocalRotation(const glm::quat& q) { AssignRotation(glm::normalize(q)); }

// Stores q as given, so it must already be unit length. SetLocalEulerAngles comes straight here
// because QuatFromEuler multiplies unit rotations.
void Transform::AssignRotation(const glm::quat& q) {
  if (Same(q, localRotation_)) return;
  localRotation_ = q;
  MarkMoved();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (Same(s, localScale_)) return;
  localScale_ = s;
  MarkMoved();
}

// The count rises on every call, but children are visited only when a clean transform turns dirty.
// Two moves in a row without a read, starting clean, raise this count by 2 and each child's by 1.
void Transform::MarkMoved() {
  ++changes_;
  if (dirty_) return;
  dirty_ = true;
  for (auto& child : owner_->children_) child->transform_.MarkMoved();
}

// The same operations in the same order as walking the parents on every read, so cached values
// are bit for bit what they were.
void Transform::Refresh() const {
  // Being clean means every ancestor is clean too, since a mark on one of them would have reached
  // this transform. No walk upward is needed.
  if (!dirty_) return;
  ++recomputes_;
  if (const Transform* p = parent()) {
    p->Refresh();
    world_ = p->world_ * localMatrix();
    worldPosition_ = glm::vec3(p->world_ * glm::vec4(localPosition_, 1.0f));
    worldRotation_ = p->worldRotation_ * localRotation_;
    // Multiplied axis by axis, so under a turned parent with uneven scale this is only an
    // approximation; world_ carries the full effect.
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = localMatrix();
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
  // The inverse is left until worldToLocalMatrix asks for it, as many transforms are read without
  // needing one.
  inverseDirty_ = true;
}

std::uint32_t Transform::changeCount() const {
  // A reader that saw this count must be told of the next change, which only a clean transform
  // passes down.
  Refresh();
  return changes_;
}

// Scale acts on a point first, then rotation, then translation.
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
  Refresh();
  if (inverseDirty_) {
    worldInverse_ = glm::inverse(world_);
    inverseDirty_ = false;
  }
  return worldInverse_;
}

glm::vec3 Transform::position() const {
  Refresh();
  return worldPosition_;
}

glm::quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 right = glm::cross(worldUp, dir);
  // Looking along worldUp leaves no sideways axis, so +z stands in for up. With the default up,
  // looking straight up gives right = -x and up = +z.
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), dir);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(dir, right);
  // The columns are where the local x, y and z axes end up, which makes +z point at the target.
  SetRotation(glm::quat_cast(glm::mat3(right, up, dir)));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = *owner_;
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == self.parent_) return;
  for (GameObject* g = target; g; g = g->parent_)
    if (g == &self) return;  // would make a cycle
  // Read before the parent changes, as the old chain is needed to compute them. The read also
  // leaves this transform clean, so the MarkMoved below reaches every descendant.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();

  // Holds the object while it is in neither list; without it, erasing the list entry would free
  // the object.
  std::unique_ptr<GameObject> owned;
  if (self.parent_) {
    auto& siblings = self.parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &self) {
        owned = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    owned = self.scene_->Take(self);
  }
  self.parent_ = target;
  // Needed even though the setters below mark too: they may be skipped, or find their value
  // unchanged and mark nothing.
  MarkMoved();
  if (target) {
    target->children_.push_back(std::move(owned));
  } else {
    self.scene_->Adopt(std::move(owned));
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // The new local scale is world over parent on each axis: world 2 under a parent of 4 gives
    // 0.5. An axis where the parent is 0 gets 0, avoiding a division by zero.
    const glm::vec3 ps = target ? target->transform_.lossyScale() : glm::vec3(1.0f);
    SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // A root has no parent to switch it off, so it counts as having an active one.
  self.RefreshActiveInHierarchy(target ? target->activeInHierarchy_ : true);
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

// An index out of range gives null.
Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_->children_[index]->transform_;
}

Transform* Transform::Find(const std::string& childName) const {
  GameObject* g = owner_->FindChild(childName);
  return g ? &g->transform_ : nullptr;
}

// The walk starts at the object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const GameObject* g = owner_; g; g = g->parent_)
    if (g == other.owner_) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->rootObjects();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

namespace {
// Taking the entry out first leaves room in the vector, so putting it back allocates nothing.
void MoveSibling(std::vector<std::unique_ptr<GameObject>>& list, GameObject* self, bool toEnd) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == self) {
      auto owned = std::move(*it);
      list.erase(it);
      if (toEnd)
        list.push_back(std::move(owned));
      else
        list.insert(list.begin(), std::move(owned));
      // The erase has invalidated the iterator, so the loop cannot go on.
      return;
    }
}
}  // namespace

void Transform::SetAsLastSibling() {
  if (owner_->parent_)
    MoveSibling(owner_->parent_->children_, owner_, true);
  else
    MoveSibling(owner_->scene_->roots_, owner_, true);
}

void Transform::SetAsFirstSibling() {
  if (owner_->parent_)
    MoveSibling(owner_->parent_->children_, owner_, false);
  else
    MoveSibling(owner_->scene_->roots_, owner_, false);
}

}  // namespace engine
