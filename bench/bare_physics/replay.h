#pragma once
#include <memory>
#include <vector>

#include "bench/bare_physics/recording.h"
#include "engine/physics/bullet_queries.h"

namespace bare {

// A plain Bullet world that does again what a recording did: the same objects, poses, filters,
// sweeps, rays and steps, in the same order.
class Replay {
 public:
  explicit Replay(const Recording& recording);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Plays the next frame; false once the recording has no more.
  bool PlayFrame();
  int frameStage() const { return stage_; }

  // What this world found, in the recording's layout: per event its hits and fraction, per step its pairs.
  const std::vector<Event>& found() const { return found_; }
  const std::vector<std::pair<int, int>>& pairs() const { return pairs_; }
  // Whether the event with that index found what the recording says (a step: the same contacts).
  bool Agrees(std::size_t event) const;

 private:
  struct Object;
  void Prime();
  void Apply(const Change& c);
  void Make(Object& o, const ObjectState& s);
  void Place(Object& o, const ObjectState& s);
  void Drop(Object& o);
  void Play(const Event& e, Event& found);

  const Recording& recording_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<Object> objects_;
  std::size_t next_ = 0;
  bool primed_ = false;  // the first event's changes are made already
  int stage_ = 0;
  std::vector<Event> found_;
  std::vector<std::pair<int, int>> pairs_;
  std::vector<engine::physics::TouchSweep::Touch> touches_;
};

}  // namespace bare
