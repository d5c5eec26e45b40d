#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::physics {

class Collider;

// A solid contact that has just begun, as seen from one side.
struct Collision {
  Collider* collider = nullptr;        // the other side
  GameObject* gameObject = nullptr;    // the other side's object
  glm::vec3 point{0.0f};               // world-space contact point
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // world-space, pointing from the other side toward this one
};

// Implemented by components that want the contacts of their object's colliders.
//
// Contract (see docs in physics_world.h):
// - OnTriggerEnter once when an overlap with a trigger begins; OnTriggerStay on every physics step
//   with the overlap, the step of the enter included (enter comes first); OnTriggerExit once when it ends.
// - A collider switched off (component disabled, object deactivated, destroyed) reports nothing more
//   from that moment and sends no exit. Switched off and on again between two steps, it keeps its contacts.
// - Only active and enabled listeners are called.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
};

}  // namespace engine::physics
