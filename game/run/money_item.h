#pragma once
#include "engine/core/component.h"
#include "engine/physics/contact.h"
#include "game/frame/lifecycle.h"

// A small spinning money pick-up. Picking it up plays the money burst and sound; the money itself
// comes from whatever the scene wires to it, not from here.
class MoneyItem : public engine::Component, public IUpdatable, public engine::physics::ContactListener {
 public:
  static constexpr float ROT_SPEED = 135.0f;  // degrees per second about its up axis

  void MyUpdate() override;
  void OnTriggerEnter(engine::physics::Collider& other) override;

 protected:
  void Start() override;
};
