#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ray.h"
#include "engine/core/system.h"
#include "engine/physics/layer_matrix.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btConvexShape;
class btTransform;
class btVector3;

namespace engine {
class Engine;
}

namespace engine::physics {

class Collider;
class RigidBody;
class CharacterController;

enum class QueryTriggers { Ignore, Collide };

// Sees each Bullet step and query of a world as it is made, with the world as Bullet has it then;
// a benchmark records a level's physics with it to replay in a bare Bullet world.
class BulletProbe {
 public:
  enum class Sweep { Solid, Touches, TriggerTouches };
  virtual ~BulletProbe() = default;
  virtual void BeforeStep(const btDiscreteDynamicsWorld& world, float dt) = 0;
  virtual void AfterStep(const btDiscreteDynamicsWorld& world) = 0;
  // `hits`: 1 or 0 for a solid sweep (`fraction` its first hit), the objects met for the others.
  virtual void Swept(const btDiscreteDynamicsWorld& world, const btCollisionObject& self, const btTransform& from,
                     const btTransform& to, int group, int mask, Sweep kind, int hits, float fraction) = 0;
  virtual void Rayed(const btDiscreteDynamicsWorld& world, const btVector3& from, const btVector3& to,
                     std::uint32_t layerMask, bool triggers, bool hit, float fraction) = 0;
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// The 3D physics of one engine, over a Bullet discrete dynamics world.
//
// Each engine fixed step (0.02 s) runs exactly one Bullet step:
//   1. colliders and kinematic bodies take their pose from their transforms (only those that changed);
//      a collider that moved further than half its smallest size since the last step is swept along the
//      way, so a thin trigger or target in between still counts as touched on this step;
//   2. the world steps; dynamic bodies then write their pose back to their transforms;
//   3. contacts are compared with the previous step's and the events go out in the order of the
//      colliders' ids (creation order), each call checked against the colliders' and listener's state.
// Contacts count only for real overlap (a gap of any size reports nothing). Trigger stay is sent on every
// overlapping step, the enter step included; switching a collider off sends no exit (see contact.h).
// A collider that goes out of the world and back in between two steps keeps its contacts, so the common
// "disable, place, enable" of a character controller within a frame does not re-enter the triggers it stands in.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float kMaxRayDistance = 100000.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of an engine (null when it has none); Current() uses the current engine.
  static PhysicsWorld* Find(const Engine& engine);
  static PhysicsWorld* Current();

  void OnFixedStep(Engine& engine, float dt) override { Step(dt); }
  // One physics step of `dt` seconds with its contact events; tests may call it directly.
  void Step(float dt);
  // Brings the Bullet poses up to date with the transforms (each step and each query does this).
  void SyncTransforms();

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);

  const LayerMatrix& layerMatrix() const { return matrix_; }
  void SetLayerMatrix(const LayerMatrix& matrix);
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const { return matrix_.GetIgnoreLayerCollision(a, b); }

  // The first hit along the ray within `maxDistance` on the layers of `layerMask`.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kMaxRayDistance,
                                    std::uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore);

  std::uint64_t stepCount() const { return steps_; }
  int colliderCount() const;
  // A hash of every collider's pose and every body's velocity, for determinism checks.
  std::uint64_t StateHash() const;
  // Null stops the watching; the probe must outlive its use.
  void SetProbe(BulletProbe* probe) { probe_ = probe; }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;

  struct Pair {
    std::uint32_t a, b;  // collider ids, a < b
    bool trigger;
    glm::vec3 point;
    glm::vec3 normal;  // from b toward a
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    std::uint32_t a, b;
    EventKind kind;
    glm::vec3 point, normal;
  };

  // Called by the components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Forget(Collider& c);
  void Add(RigidBody& rb);
  void Remove(RigidBody& rb, bool keepCollider);
  void Forget(RigidBody& rb);
  void OnBodySettingsChanged(RigidBody& rb);
  void SyncBody(RigidBody& rb);
  void Rebuild(Collider& c);

  void Build(Collider& c);
  bool ShapeUnchanged(const Collider& c) const;
  void Park(Collider& c);
  void Unpark(Collider& c);
  void MeasureSweep(Collider& c);
  void Attach(Collider& c, RigidBody& rb);
  void Detach(Collider& c);
  void Insert(btCollisionObject& object, int layer);
  void Extract(btCollisionObject& object);
  void ApplyStandaloneFlags(Collider& c);
  void SyncCollider(Collider& c);
  void SyncBareBody(RigidBody& rb);
  struct SweepHit {
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    bool hit = false;
  };
  // The first solid surface met when `self`'s shape moves from `from` to `to` (shape centres).
  SweepHit SweepSolid(Collider& self, const glm::vec3& from, const glm::vec3& to, const glm::quat& rotation) const;
  // Records everything touched along the way as a contact of the next step.
  void SweepTouches(Collider& self, const glm::vec3& from, const glm::vec3& to, const glm::quat& rotation,
                    bool triggersOnly);
  void WriteBackBodies();
  void ClearStaleManifolds();
  void CollectContacts();
  void BuildEvents();
  void Dispatch();
  void Deliver(const Event& e);
  void RecordSwept(std::uint32_t self, std::uint32_t other, const glm::vec3& point, const glm::vec3& normalTowardSelf);
  Collider* LiveCollider(std::uint32_t id) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Collider*> byId_;     // index = id; id 0 is never used
  std::vector<RigidBody*> bodies_;  // every body in the world, in the order they came in
  LayerMatrix matrix_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  static constexpr std::size_t kReservedContacts = 512;
  std::vector<Pair> previous_, current_, swept_;
  std::vector<Event> events_;
  std::uint64_t steps_ = 0;
  bool dispatching_ = false;
  BulletProbe* probe_ = nullptr;
};

}  // namespace engine::physics
