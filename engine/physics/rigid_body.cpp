/*
 * Wraps one Bullet rigid body as a component and keeps its mass, gravity and kinematic settings in
 * step with it. The setters store a value in the component and ApplyMassAndFlags pushes the whole
 * set into Bullet, so those fields are the source and the Bullet body is the copy. Enabling hands
 * the component to the engine's PhysicsWorld, and disabling or destroying it takes it out again.
 * Forces, torques and velocities go straight to the Bullet body, are ignored while it is
 * kinematic, and wake it, since Bullet does not move a sleeping body.
 */
#include "engine/physics/rigid_body.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

// Bullet keeps a bare pointer to the shape, so emptyShape_ is declared before body_: it is built
// first and destroyed last.
RigidBody::RigidBody() : emptyShape_(std::make_unique<btEmptyShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape_.get(), btVector3(0.1f, 0.1f, 0.1f));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserIndex(0);
  ApplyMassAndFlags();
}

RigidBody::~RigidBody() {
  // This runs before the members are destroyed, so body_ still exists while the world lets go of
  // it.
  if (world_) world_->Forget(*this);
}

void RigidBody::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Find(engine());
  if (!world) {
    Log::Error("RigidBody on '" + gameObject().name() + "': the engine has no PhysicsWorld; it will not move");
    return;
  }
  world->Add(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->Remove(*this, true);
}

// Safe to repeat after a change of mass, gravity, mode or shape, because it rebuilds everything
// from the fields. Inertia depends on both mass and shape, so neither can change without coming
// through here.
void RigidBody::ApplyMassAndFlags() {
  int flags =
      body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic_) {
    body_->setMassProps(0.0f, btVector3(0, 0, 0));  // this marks it static; the flags below say otherwise
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->forceActivationState(DISABLE_DEACTIVATION);
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = body_->getCollisionShape();
    if (shape && shape != emptyShape_.get()) {
      shape->calculateLocalInertia(mass_, inertia);
    } else {
      const float sphere = 0.4f * mass_ * 0.25f;  // a solid ball of radius 0.5
      inertia = btVector3(sphere, sphere, sphere);
    }
    body_->setMassProps(mass_, inertia);
    body_->setCollisionFlags(flags);
    // Bullet's ordinary activation calls do not replace DISABLE_DEACTIVATION, so a body that was
    // kinematic must be forced out of it or it would never sleep again.
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    body_->setDeactivationTime(0.0f);
  }
  // Gravity is a force of m·g, so it follows the mass.
  if (useGravity_ && !kinematic_) {
    // The flag decides whether Bullet's world may overwrite this body's gravity when the body is
    // added. Without it, the zero set in the other branch would be replaced by the world's value.
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(ToBt(gravity_));
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  // The world-space inverse inertia is cached from the local one, so it is stale until recomputed
  // here.
  body_->updateInertiaTensor();
}

void RigidBody::SetMass(float mass) {
  // Written as a negated test so that NaN is refused too. Zero must not pass, because Bullet reads
  // zero mass as static.
  if (!(mass > 0.0f)) {
    Log::Error("RigidBody on '" + gameObject().name() + "': mass must be above 0 (got " + std::to_string(mass) + ")");
    return;
  }
  mass_ = mass;
  ApplyMassAndFlags();
}

void RigidBody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyMassAndFlags();
  // A body asleep in mid-air would otherwise stay there until something else woke it.
  if (on) WakeUp();
}

void RigidBody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (world_ && inWorld_)
    world_->OnBodySettingsChanged(*this);
  else
    ApplyMassAndFlags();
}

glm::vec3 RigidBody::velocity() const { return ToGlm(body_->getLinearVelocity()); }
glm::vec3 RigidBody::angularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& v) {
  if (kinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  WakeUp();
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  if (kinematic_) return;
  body_->setAngularVelocity(ToBt(w));
  WakeUp();
}

// The world syncs the body first, so the rotation read is the current one. SyncBody takes a
// non-const reference, hence the cast.
glm::quat RigidBody::BodyRotation() const {
  if (world_) world_->SyncBody(const_cast<RigidBody&>(*this));
  return ToGlm(body_->getWorldTransform().getRotation());
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  WakeUp();
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(force)); break;
    // Bullet divides by the mass when it integrates, so multiplying first cancels it: 5 m/s² on
    // mass 2 becomes a force of 10, which gives 5 again.
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force)); break;
  }
}

void RigidBody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(BodyRotation() * force, mode); }

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  if (world_) world_->SyncBody(*this);  // the world inertia must match the current rotation
  WakeUp();
  // Acceleration mode needs the torque that Bullet's inverse inertia will turn back into the
  // requested value. With a 90° turn about z and moments (1, 2, 3), world (1, 0, 0) is (0, -1, 0)
  // in body axes, scales to (0, -2, 0) and returns as (2, 0, 0).
  const glm::quat q = ToGlm(body_->getWorldTransform().getRotation());
  // I·v in world axes, from the principal moments of the body's own axes.
  auto inertiaTimes = [&](const glm::vec3& v) { return q * (inertiaTensor() * (glm::inverse(q) * v)); };
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: body_->applyTorque(ToBt(inertiaTimes(torque))); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(torque)); break;
  }
}

void RigidBody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) { AddTorque(BodyRotation() * torque, mode); }

// Bullet stores inverse moments, with 0 for an axis that cannot be turned. That 0 is passed
// through instead of divided by, so a kinematic body reports (0, 0, 0).
glm::vec3 RigidBody::inertiaTensor() const {
  const btVector3 inv = body_->getInvInertiaDiagLocal();
  auto invert = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
  return glm::vec3(invert(inv.x()), invert(inv.y()), invert(inv.z()));
}

bool RigidBody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
  if (!kinematic_) body_->activate(true);
}

}  // namespace engine::physics
