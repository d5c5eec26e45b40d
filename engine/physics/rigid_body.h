#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/component.h"

class btRigidBody;
class btEmptyShape;

namespace engine::physics {

class PhysicsWorld;
class Collider;

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once: Δv = J / m
  VelocityChange,  // m/s, at once, whatever the mass
};

// Puts its object under the simulation. It takes the shape of the first collider on the same object
// (one collider per body); without one it still moves but touches nothing. Dynamic bodies write their
// pose to the transform after every step; kinematic ones follow the transform.
// Defaults: mass 1, gravity on, dynamic.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  // World space; angular velocity in radians per second.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  // World-space force or impulse through the centre of mass.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // In the body's own axes.
  void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // World-space torque or angular impulse: Δω = I⁻¹·L.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // In the body's own axes.
  void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Inertia about the principal axes of the shape, in the body's own axes.
  glm::vec3 inertiaTensor() const;
  bool IsSleeping() const;
  void WakeUp();
  Collider* collider() const { return collider_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  void ApplyMassAndFlags();
  glm::quat BodyRotation() const;

  std::unique_ptr<btEmptyShape> emptyShape_;
  std::unique_ptr<btRigidBody> body_;
  PhysicsWorld* world_ = nullptr;
  Collider* collider_ = nullptr;
  bool inWorld_ = false;
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};  // the world's, kept for switching gravity back on
  glm::vec3 syncedPosition_{0.0f};         // for bodies without a collider
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine::physics
