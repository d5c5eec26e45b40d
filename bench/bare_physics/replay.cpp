/*
 * Rebuilds the recorded objects in a Bullet world of its own and repeats the events on them. The
 * constructor primes the world with the first event's changes; each PlayFrame then runs events up
 * to the next frame end, making an event's changes before its step or query. Results go to
 * `found_` and `pairs_`, which Agrees holds against the recording afterwards. The recording is
 * kept by reference and must outlive the replay.
 */
#include "bench/bare_physics/replay.h"

#include "engine/physics/bullet_queries.h"

#include <algorithm>
#include <cmath>

namespace bare {

using engine::physics::RayQuery;
using engine::physics::SolidSweep;
using engine::physics::TouchSweep;

// One slot per recorded number; `object` is null while it isn't in the world. The object points to
// the shape, so the shape is declared first and destroyed last.
struct Replay::Object {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  ObjectState state;
};

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const ShapeState& s) {
  std::unique_ptr<btCollisionShape> out;
  switch (s.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(s.dims + btVector3(s.margin, s.margin, s.margin));
      box->setMargin(s.margin);
      box->setImplicitShapeDimensions(s.dims);
      return box;
    }
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(s.dims.x());
    // Bullet wants the full height of the cylinder between the caps: half height 0.5 becomes 1.
    case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(s.dims.x(), 2 * s.dims.y());
    default: return std::make_unique<btEmptyShape>();
  }
}

// Zero stays zero, as Bullet marks infinite mass or inertia with an inverse of 0: (0.5, 0, 4)
// becomes (2, 0, 0.25).
btVector3 Invert(const btVector3& v) {
  auto inv = [](btScalar x) { return x != 0 ? 1 / x : 0; };
  return {inv(v.x()), inv(v.y()), inv(v.z())};
}

// The first user index carries the recorded value, which CollectPairs tests, so the number lives
// in the second.
int NumberOf(const btCollisionObject& o) { return o.getUserIndex2(); }

}  // namespace

Replay::Replay(const Recording& recording)
    : recording_(recording),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      objects_(static_cast<std::size_t>(recording.objects)),
      found_(recording.events) {
  // The game's world settings.
  world_.setForceUpdateAllAabbs(false);
  world_.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world_.getDispatchInfo().m_allowedCcdPenetration = 0;
  pairs_.reserve(recording.pairs.size());
  touches_.reserve(256);
  Prime();
}

void Replay::Prime() {
  if (recording_.events.empty()) return;
  const Event& first = recording_.events.front();
  for (std::uint32_t i = 0; i < first.changes; ++i) Apply(recording_.changes[first.firstChange + i]);
  primed_ = true;
  // What was already asleep when the recording began rests on contacts found before it; find them
  // once with everything awake.
  std::vector<int> states;
  for (Object& o : objects_)
    if (o.object) {
      states.push_back(o.object->getActivationState());
      // Bullet skips the narrow phase for a pair in which neither object is active.
      o.object->forceActivationState(ACTIVE_TAG);
    }
  world_.performDiscreteCollisionDetection();
  std::size_t i = 0;
  for (Object& o : objects_)
    if (o.object) o.object->forceActivationState(states[i++]);
}

// The world still points to the objects, and as an earlier member it is destroyed after them, so
// they leave it first.
Replay::~Replay() {
  for (Object& o : objects_) Drop(o);
}

void Replay::Drop(Object& o) {
  if (!o.object) return;
  if (btRigidBody* b = btRigidBody::upcast(o.object.get()))
    world_.removeRigidBody(b);
  else
    world_.removeCollisionObject(o.object.get());
  o.object.reset();
  o.shape.reset();
}

void Replay::Make(Object& o, const ObjectState& s) {
  Drop(o);
  o.shape = MakeShape(s.shape);
  if (s.body) {
    const btScalar mass = s.invMass != 0 ? 1 / s.invMass : 0;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o.shape.get(), Invert(s.invInertia));
    o.object = std::make_unique<btRigidBody>(info);
  } else {
    o.object = std::make_unique<btCollisionObject>();
    o.object->setCollisionShape(o.shape.get());
  }
  o.object->setUserIndex2(static_cast<int>(&o - objects_.data()));
  // Flags and pose are set before the object joins the world, which tells static from moving
  // bodies and computes the broadphase box as it adds them.
  o.object->setCollisionFlags(s.flags);
  o.object->setWorldTransform(s.pose);
  if (auto* b = btRigidBody::upcast(o.object.get())) {
    b->setFlags(s.bodyFlags);
    world_.addRigidBody(b, s.group, s.mask);
  } else {
    world_.addCollisionObject(o.object.get(), s.group, s.mask);
  }
}

void Replay::Place(Object& o, const ObjectState& s) {
  btCollisionObject& c = *o.object;
  if (s.shape.kind == ShapeKind::Box && !(s.shape == o.state.shape)) {
    auto& box = static_cast<btBoxShape&>(*o.shape);
    box.setMargin(s.shape.margin);
    box.setImplicitShapeDimensions(s.shape.dims);
  }
  c.setUserIndex(s.userIndex);
  c.setCollisionFlags(s.flags);
  c.setWorldTransform(s.pose);
  c.setInterpolationWorldTransform(s.interpolation);
  if (c.getActivationState() != s.activation) c.forceActivationState(s.activation);
  c.setDeactivationTime(s.deactivationTime);
  if (btRigidBody* b = btRigidBody::upcast(&c)) {
    b->setFlags(s.bodyFlags);
    if (b->getInvMass() != s.invMass || !(b->getInvInertiaDiagLocal() == s.invInertia))
      b->setMassProps(s.invMass != 0 ? 1 / s.invMass : 0, Invert(s.invInertia));
    b->setGravity(s.gravity);
    b->setLinearVelocity(s.linear);
    b->setAngularVelocity(s.angular);
    // Applied forces add up, so leftovers are cleared first: a leftover 10 plus a recorded 10
    // would make 20.
    b->clearForces();
    b->applyCentralForce(s.force);
    b->applyTorque(s.torque);
    b->updateInertiaTensor();
  }
  // Sweeps and rays search the broadphase boxes, and a step refreshes only those of active
  // objects, so the box is brought up to date here.
  world_.updateSingleAabb(&c);
  o.state = s;
}

void Replay::Apply(const Change& change) {
  Object& o = objects_[static_cast<std::size_t>(change.object)];
  if (change.removed) {
    Drop(o);
    return;
  }
  const ObjectState& s = change.state;
  // A box is resized by Place without a rebuild. Any other shape that changes, a new kind of
  // shape, or a switch between body and plain object needs a new object.
  const bool rebuild = !o.object || s.body != o.state.body || s.shape.kind != o.state.shape.kind ||
                       (s.shape.kind != ShapeKind::Box && !(s.shape == o.state.shape));
  if (rebuild) {
    Make(o, s);
  } else if (s.group != o.state.group || s.mask != o.state.mask) {
    // A filter change: pairs made under the old filter must go.
    btBroadphaseProxy* proxy = o.object->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = s.group;
    proxy->m_collisionFilterMask = s.mask;
    broadphase_.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher_);
    btVector3 lo, hi;
    o.shape->getAabb(s.pose, lo, hi);
    const btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    // The forced update looks for overlaps even when the box hasn't moved, which makes the pairs
    // the new filter allows. The slack is the one Bullet adds to its own boxes.
    broadphase_.setAabbForceUpdate(proxy, lo - slack, hi + slack, &dispatcher_);
  }
  Place(o, s);
}

void Replay::Play(const Event& e, Event& found) {
  if (!primed_)
    for (std::uint32_t i = 0; i < e.changes; ++i) Apply(recording_.changes[e.firstChange + i]);
  primed_ = false;
  switch (e.op) {
    case Op::Step: {
      ClearUnsolvedManifolds(dispatcher_);
      // The fixed step equals dt, so Bullet makes one substep of that length and leaves no
      // remainder to interpolate.
      world_.stepSimulation(e.dt, 1, e.dt);
      found.firstPair = static_cast<std::uint32_t>(pairs_.size());
      CollectPairs(dispatcher_, NumberOf, pairs_);
      found.pairs = static_cast<std::uint32_t>(pairs_.size()) - found.firstPair;
      break;
    }
    case Op::SolidSweep: {
      Object& self = objects_[static_cast<std::size_t>(e.self)];
      SolidSweep cb(e.from.getOrigin(), e.to.getOrigin(), self.object.get());
      cb.m_collisionFilterGroup = e.group;
      cb.m_collisionFilterMask = e.mask;
      world_.convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), e.from, e.to, cb, 0);
      found.hits = cb.hasHit() ? 1 : 0;
      found.fraction = cb.m_closestHitFraction;
      break;
    }
    case Op::TouchSweep:
    case Op::TriggerSweep: {
      Object& self = objects_[static_cast<std::size_t>(e.self)];
      touches_.clear();
      TouchSweep cb;
      cb.self = self.object.get();
      cb.triggersOnly = e.op == Op::TriggerSweep;
      cb.touches = &touches_;
      cb.m_collisionFilterGroup = e.group;
      cb.m_collisionFilterMask = e.mask;
      world_.convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), e.from, e.to, cb, 0);
      // `found` began as a copy of the recorded event and its fraction isn't written here, so
      // Agrees rests on the count.
      found.hits = static_cast<int>(touches_.size());
      break;
    }
    case Op::Ray: {
      RayQuery cb(e.from.getOrigin(), e.to.getOrigin());
      cb.layerMask = e.layerMask;
      cb.triggers = e.triggers;
      world_.rayTest(e.from.getOrigin(), e.to.getOrigin(), cb);
      found.hits = cb.hasHit() ? 1 : 0;
      found.fraction = cb.m_closestHitFraction;
      break;
    }
    case Op::FrameEnd: stage_ = e.stage; break;
  }
}

// Means something only once the event was played: until then `found_` holds the recording's own
// values. Fractions may differ by 1e-4, so 0.50005 agrees with 0.5 and 0.5002 doesn't.
bool Replay::Agrees(std::size_t event) const {
  const Event& want = recording_.events[event];
  const Event& got = found_[event];
  if (want.op == Op::FrameEnd) return true;
  if (want.op != Op::Step) return want.hits == got.hits && std::abs(want.fraction - got.fraction) <= 1e-4f;
  const auto a = recording_.pairs.begin() + want.firstPair;
  // Counts are compared first, so equal reads the same length from both lists. The offsets differ
  // if an earlier step found more or fewer pairs.
  return want.pairs == got.pairs && std::equal(a, a + want.pairs, pairs_.begin() + got.firstPair);
}

bool Replay::PlayFrame() {
  const auto& events = recording_.events;
  if (next_ >= events.size()) return false;
  // Events left after the last FrameEnd make one more frame, which keeps the stage of the frame
  // before.
  while (next_ < events.size()) {
    const std::size_t i = next_++;
    Play(events[i], found_[i]);
    if (events[i].op == Op::FrameEnd) break;
  }
  return true;
}

}  // namespace bare
