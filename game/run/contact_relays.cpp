/*
 * Hands a physics contact heard by one object on to the listeners of another. Each relay class
 * overrides one contact event and picks the receiver, either the root of its hierarchy or its
 * target. The contact_relay functions wrap that event in a call, and Forward makes the call on the
 * listeners that may hear it.
 */
#include "game/run/contact_relays.h"

#include "engine/core/transform.h"
#include "game/core/singleton.h"

namespace contact_relay {
namespace {
// The event to raise comes in as a callable, so the three kinds of contact share one receiver
// check and one filter.
template <typename Call>
void Forward(const engine::Component& from, engine::GameObject* to, Call&& call) {
  // On its own receiver a relay adds nothing: the listeners there heard the contact themselves.
  if (!to || to == &from.gameObject()) return;
  // Snapshot, checked again before each call: a handler may switch the others off.
  for (auto* listener : to->GetComponents<engine::physics::ContactListener>()) {
    // The active state belongs to Component, so the listener is cast across to it; a listener that
    // is no component is skipped.
    auto* component = dynamic_cast<engine::Component*>(listener);
    if (!component || component == &from || !component->isActiveAndEnabled()) continue;
    call(*listener);
  }
}
}  // namespace

engine::GameObject& Root(engine::GameObject& object) {
  // Climbs parent by parent. An object without a parent is its own root, and Forward then turns
  // the call away.
  engine::GameObject* g = &object;
  while (g->parent()) g = g->parent();
  return *g;
}

void Collision(const engine::Component& from, engine::GameObject* to, const engine::physics::Collision& c) {
  Forward(from, to, [&](engine::physics::ContactListener& l) { l.OnCollisionEnter(c); });
}
void TriggerEnter(const engine::Component& from, engine::GameObject* to, engine::physics::Collider& other) {
  Forward(from, to, [&](engine::physics::ContactListener& l) { l.OnTriggerEnter(other); });
}
void TriggerStay(const engine::Component& from, engine::GameObject* to, engine::physics::Collider& other) {
  Forward(from, to, [&](engine::physics::ContactListener& l) { l.OnTriggerStay(other); });
}
}  // namespace contact_relay

void ChildCollisionRelay::OnCollisionEnter(const engine::physics::Collision& collision) {
  contact_relay::Collision(*this, &contact_relay::Root(gameObject()), collision);
}
void ChildTriggerEnterRelay::OnTriggerEnter(engine::physics::Collider& other) {
  contact_relay::TriggerEnter(*this, &contact_relay::Root(gameObject()), other);
}
void ChildTriggerStayRelay::OnTriggerStay(engine::physics::Collider& other) {
  contact_relay::TriggerStay(*this, &contact_relay::Root(gameObject()), other);
}
void CollisionRelayTo::OnCollisionEnter(const engine::physics::Collision& collision) {
  contact_relay::Collision(*this, &Require(target, "target", "CollisionRelayTo"), collision);
}
void TriggerEnterRelayTo::OnTriggerEnter(engine::physics::Collider& other) {
  contact_relay::TriggerEnter(*this, &Require(target, "target", "TriggerEnterRelayTo"), other);
}
