#pragma once
#include <unordered_map>

#include "bench/bare_physics/recording.h"
#include "engine/physics/physics_world.h"

namespace bare {

// Records everything a PhysicsWorld asks of Bullet while it watches the world.
class Recorder : public engine::physics::BulletProbe {
 public:
  explicit Recorder(engine::physics::PhysicsWorld& world);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Marks the end of a frame; `stage` is kept with it.
  void EndFrame(int stage);
  const Recording& recording() const { return out_; }

  void BeforeStep(const btDiscreteDynamicsWorld& world, float dt) override;
  void AfterStep(const btDiscreteDynamicsWorld& world) override;
  void Swept(const btDiscreteDynamicsWorld& world, const btCollisionObject& self, const btTransform& from,
             const btTransform& to, int group, int mask, Sweep kind, int hits, float fraction) override;
  void Rayed(const btDiscreteDynamicsWorld& world, const btVector3& from, const btVector3& to,
             std::uint32_t layerMask, bool triggers, bool hit, float fraction) override;

 private:
  // Notes what changed since the last look; the changes go with the next event when `keep`.
  void Look(const btCollisionWorld& world, bool keep);
  void Push(Event e);

  engine::physics::PhysicsWorld& world_;
  Recording out_;
  std::unordered_map<const btCollisionObject*, int> numbers_;
  std::vector<ObjectState> known_;  // by number
  std::vector<unsigned> seen_;      // by number: the look that last saw it
  std::vector<int> proxies_;        // by number: its broadphase entry's id
  unsigned look_ = 0;
  std::uint32_t pending_ = 0;  // first change not yet given to an event
};

ObjectState Read(const btCollisionObject& o);

}  // namespace bare
