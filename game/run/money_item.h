#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/contact.h"
#include "game/core/lifecycle.h"

// A small spinning money pick-up. Picking it up plays the money burst and sound and raises
// `pickedEvent`; the money itself comes from whatever the scene wires to that event.
class MoneyItem : public engine::Component, public IUpdatable, public engine::physics::ContactListener {
 public:
  static constexpr float ROT_SPEED = 135.0f;  // degrees per second about its up axis

  engine::Event<> pickedEvent;

  void ManagedUpdate() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

 protected:
  void Start() override;
};
