#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine::physics {

// A capsule moved by Move(): it collides and slides against solid geometry (the layer matrix decides
// what is solid to it) and produces trigger contacts with every trigger it passes, however fast.
// While disabled it is out of the world and its object may be placed directly.
class CharacterController : public CapsuleCollider {
 public:
  CharacterController();

  float skinWidth = 0.01f;  // gap kept to the surfaces it stops at

  // Moves by `delta` (world space) now; the contacts it makes go out at the next physics step.
  // Returns the distance actually travelled. Does nothing while disabled.
  float Move(const glm::vec3& delta);
  // Standing on something walkable (a surface facing up within about 45°) after the last Move.
  bool isGrounded() const { return grounded_; }
  // The displacement of the last Move, after the slides.
  glm::vec3 lastMove() const { return lastMove_; }

 protected:
  bool IsCharacter() const override { return true; }

 private:
  bool grounded_ = false;
  glm::vec3 lastMove_{0.0f};
};

}  // namespace engine::physics
