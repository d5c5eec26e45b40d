#pragma once
#include "engine/core/component.h"
#include "engine/physics/contact.h"

// Defeats the character on contact. Its object carries a trigger collider.
class Obstacle : public engine::Component, public engine::physics::ContactListener {
 public:
  void OnTriggerEnter(engine::physics::Collider& other) override;
};
