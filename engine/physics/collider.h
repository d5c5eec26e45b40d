#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine::physics {

class PhysicsWorld;
class RigidBody;

// A shape that follows its object's transform (position, rotation, lossy scale).
// Solid or trigger; switched off by disabling it or deactivating its object. The designer values below are
// read again at each physics step, so they may be set right after AddComponent.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's own axes, before scaling

  // Stable for the component's life, given in order of first switch-on; orders the contact events.
  std::uint32_t id() const { return id_; }
  bool isInWorld() const { return live_ != nullptr; }
  // The body this collider gives its shape to (a RigidBody on the same object), if any.
  RigidBody* attachedRigidbody() const { return attached_; }
  // World-space centre of the shape.
  glm::vec3 worldCenter() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The shape for the designer values with `scale` (absolute lossy scale) applied, centred at the origin.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
  // Brings a shape this collider made up to a new scale in place; false when it must be made again.
  virtual bool ResizeShape(btCollisionShape&, const glm::vec3& /*scale*/) const { return false; }
  // The designer values that shape the collider; a change rebuilds the shape.
  virtual std::array<float, 4> ShapeParams() const = 0;
  // Where the shape's centre sits in the object's own axes, before scaling.
  virtual glm::vec3 ShapeOffset() const { return center; }
  virtual bool IsCharacter() const { return false; }

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  friend class CharacterController;

  bool EffectiveTrigger() const { return isTrigger && !IsCharacter(); }

  PhysicsWorld* world_ = nullptr;
  std::uint32_t id_ = 0;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> own_;  // the Bullet object when no body carries the shape
  btCollisionObject* live_ = nullptr;       // what stands for this collider in the Bullet world
  // Switched off but left in the Bullet world touching nothing: switching it on again (a character
  // is switched off and on around every teleport) then costs no new broadphase entry.
  btCollisionObject* parked_ = nullptr;
  RigidBody* attached_ = nullptr;
  std::array<float, 4> builtParams_{};
  glm::vec3 builtScale_{1.0f};
  glm::vec3 builtOffset_{0.0f};
  bool builtTrigger_ = false;
  int builtLayer_ = 0;
  float sweepSize_ = 0.0f;  // smallest full extent of the built shape
  bool moving_ = false;     // has been moved since it came in: treated as kinematic from then on
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;
  std::array<float, 4> ShapeParams() const override { return {size.x, size.y, size.z, 0.0f}; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  std::array<float, 4> ShapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

// A capsule along the object's y axis; `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  std::array<float, 4> ShapeParams() const override { return {radius, height, 0.0f, 0.0f}; }
};

// Walkable ground for tracks and islands: a slab whose top face lies at the object's origin (plus
// `center`), `size` wide along x and long along z, `thickness` deep below it.
class GroundCollider : public Collider {
 public:
  glm::vec2 size{10.0f, 10.0f};
  float thickness = 1.0f;

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
  std::array<float, 4> ShapeParams() const override { return {size.x, size.y, thickness, 0.0f}; }
  glm::vec3 ShapeOffset() const override { return center - glm::vec3(0.0f, thickness * 0.5f, 0.0f); }
};

}  // namespace engine::physics
