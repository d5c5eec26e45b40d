/*
 * Ties colliders to the physics world as they are switched on and off, and builds their Bullet
 * shapes from the designer values and the object's scale. Sizes pass through an absolute value, so
 * negative ones act as positive. Boxes and ground slabs share one path that fits the collision
 * margin, and only boxes can be resized in place.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

using detail::ToBt;

namespace {
// Bullet boxes keep a rounded margin inside their extents; a thin plate needs a thinner one.
void FitBox(btBoxShape& box, const glm::vec3& halfExtents) {
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  const float margin = std::min(0.04f, 0.5f * smallest);
  box.setMargin(margin);
  // Bullet stores the extents without the margin, and setMargin adjusts them itself, so they are
  // written last. A half extent of 0.02 gives margin 0.01 and a stored 0.01, which add up to 0.02
  // again.
  box.setImplicitShapeDimensions(ToBt(halfExtents) - btVector3(margin, margin, margin));
}

std::unique_ptr<btCollisionShape> MakeBox(const glm::vec3& halfExtents) {
  auto box = std::make_unique<btBoxShape>(ToBt(halfExtents));
  FitBox(*box, halfExtents);
  return box;
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Forget(*this);
}

void Collider::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Find(engine());
  if (!world) {
    Log::Error("Collider on '" + gameObject().name() + "': the engine has no PhysicsWorld; it will touch nothing");
    return;
  }
  world->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

glm::vec3 Collider::worldCenter() const {
  const Transform& t = transform();
  // Scaled first, then rotated; the absolute scale keeps a mirrored object from flipping the
  // offset.
  return t.position() + t.rotation() * (ShapeOffset() * glm::abs(t.lossyScale()));
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
  return MakeBox(glm::abs(size) * scale * 0.5f);
}

bool BoxCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
  // Guards the cast below; false asks for a new shape.
  if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  FitBox(static_cast<btBoxShape&>(shape), glm::abs(size) * scale * 0.5f);
  return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) becomes 1.
  const float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::abs(radius) * s);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
  const float r = std::abs(radius) * std::max(scale.x, scale.z);
  // At scale 1, radius 0.5 and height 2 leave a straight part of 1 between the caps.
  const float h = std::abs(height) * scale.y;
  // Bullet's height is the straight part between the caps; a capsule shorter than its width is a sphere.
  return std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
}

std::unique_ptr<btCollisionShape> GroundCollider::CreateShape(const glm::vec3& scale) const {
  // The second component of size runs along z; thickness takes the y axis.
  const glm::vec3 full(std::abs(size.x), std::abs(thickness), std::abs(size.y));
  return MakeBox(full * scale * 0.5f);
}

}  // namespace engine::physics
