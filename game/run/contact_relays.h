#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"

// Relays pass one kind of physics contact of their own object, unchanged, to every contact listener
// of another object, so the handlers there run as if the contact had been theirs. Only active and
// enabled listeners hear it; a relay never hears its own forward, and one on its receiver forwards nothing.
namespace contact_relay {
void Collision(const engine::Component& from, engine::GameObject* to, const engine::physics::Collision& c);
void TriggerEnter(const engine::Component& from, engine::GameObject* to, engine::physics::Collider& other);
void TriggerStay(const engine::Component& from, engine::GameObject* to, engine::physics::Collider& other);
// The top of the object's hierarchy.
engine::GameObject& Root(engine::GameObject& object);
}  // namespace contact_relay

// Collision begins, to the root of its hierarchy.
class ChildCollisionRelay : public engine::Component, public engine::physics::ContactListener {
 public:
  void OnCollisionEnter(const engine::physics::Collision& collision) override;
};

// Trigger entered, to the root of its hierarchy.
class ChildTriggerEnterRelay : public engine::Component, public engine::physics::ContactListener {
 public:
  void OnTriggerEnter(engine::physics::Collider& other) override;
};

// Trigger stays (each physics step), to the root of its hierarchy.
class ChildTriggerStayRelay : public engine::Component, public engine::physics::ContactListener {
 public:
  void OnTriggerStay(engine::physics::Collider& other) override;
};

// Collision begins, to `target`.
class CollisionRelayTo : public engine::Component, public engine::physics::ContactListener {
 public:
  engine::Ref<engine::GameObject> target;
  void OnCollisionEnter(const engine::physics::Collision& collision) override;
};

// Trigger entered, to `target`.
class TriggerEnterRelayTo : public engine::Component, public engine::physics::ContactListener {
 public:
  engine::Ref<engine::GameObject> target;
  void OnTriggerEnter(engine::physics::Collider& other) override;
};
