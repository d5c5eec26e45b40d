#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "game/core/lifecycle.h"

// The broken model of a target: inactive until the break, then its pieces fly apart for
// DESPAWN_DELAY seconds and shrink to nothing. The pieces are never destroyed.
class BrokenPieces : public engine::Component, public IUpdatable {
 public:
  static constexpr float DESPAWN_DELAY = 1.5f;
  static constexpr float SHRINK_SPEED = 1.25f;  // of the whole shrink, per second

  std::vector<engine::Ref<engine::physics::RigidBody>> rigidbodies;
  float counter = 0.0f;
  glm::vec3 startScale{100.0f, 100.0f, 100.0f};

  void Break();
  void Despawn();
  void ManagedUpdate() override;
};
