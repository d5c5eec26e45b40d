/*
 * Turns a running Bullet world into a log of events and object changes. Each step, sweep or ray
 * callback first goes through Look, which compares the objects in the world with the states last
 * seen, and then Push, which hands the new changes to the event being logged. AfterStep completes
 * the event that BeforeStep logged, so no other event may come between the two. Objects are
 * numbered as they appear, and changes, sweeps and contact pairs name them by those numbers.
 */
#include "bench/bare_physics/recorder.h"

namespace bare {

namespace {
ShapeState ReadShape(const btCollisionShape& s) {
  ShapeState out;
  out.margin = s.getMargin();
  switch (s.getShapeType()) {
    case EMPTY_SHAPE_PROXYTYPE: out.kind = ShapeKind::Empty; break;
    case BOX_SHAPE_PROXYTYPE:
      out.kind = ShapeKind::Box;
      // The half extents without the margin: a box of half size 0.5 with margin 0.04 gives 0.46.
      out.dims = static_cast<const btBoxShape&>(s).getImplicitShapeDimensions();
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      out.kind = ShapeKind::Sphere;
      out.dims.setX(static_cast<const btSphereShape&>(s).getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      out.kind = ShapeKind::Capsule;
      out.dims = btVector3(c.getRadius(), c.getHalfHeight(), 0);
      break;
    }
    default: out.kind = ShapeKind::Other;
  }
  return out;
}
}  // namespace

ObjectState Read(const btCollisionObject& o) {
  ObjectState s;
  s.shape = ReadShape(*o.getCollisionShape());
  s.pose = o.getWorldTransform();
  s.interpolation = o.getInterpolationWorldTransform();
  if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
    s.group = proxy->m_collisionFilterGroup;
    s.mask = proxy->m_collisionFilterMask;
  }
  s.flags = o.getCollisionFlags();
  s.activation = o.getActivationState();
  s.deactivationTime = o.getDeactivationTime();
  s.userIndex = o.getUserIndex();
  if (const btRigidBody* b = btRigidBody::upcast(&o)) {
    s.body = true;
    s.invMass = b->getInvMass();
    s.invInertia = b->getInvInertiaDiagLocal();
    s.gravity = b->getGravity();
    s.linear = b->getLinearVelocity();
    s.angular = b->getAngularVelocity();
    s.force = b->getTotalForce();
    s.torque = b->getTotalTorque();
    s.bodyFlags = b->getFlags();
  }
  return s;
}

Recorder::Recorder(engine::physics::PhysicsWorld& world) : world_(world) { world_.SetProbe(this); }

Recorder::~Recorder() { world_.SetProbe(nullptr); }

// Goes over the objects twice: first to number and compare those in the world, then to find those
// that left it. Without `keep` the known states still move on, so the next look reports only what
// happened after this one.
void Recorder::Look(const btCollisionWorld& world, bool keep) {
  ++look_;
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const int proxy = o->getBroadphaseHandle() ? o->getBroadphaseHandle()->getUid() : -1;
    // The next unused number, taken only if the address is new. With 5 objects known, a new one
    // becomes 5; a removed object's number isn't given out again.
    auto [at, fresh] = numbers_.try_emplace(o, static_cast<int>(known_.size()));
    if (!fresh && proxies_[static_cast<std::size_t>(at->second)] != proxy) {
      // Another object in the same memory, or the same one taken out and put back: Bullet sees a
      // new object either way.
      if (keep) out_.changes.push_back({at->second, true, {}});
      // The old number is now out of the map, so the pass below can't report its removal twice.
      at->second = static_cast<int>(known_.size());
      fresh = true;
    }
    const int n = at->second;
    ObjectState s = Read(*o);
    if (fresh) {
      known_.push_back(s);
      seen_.push_back(look_);
      proxies_.push_back(proxy);
      out_.objects = static_cast<int>(known_.size());
    } else {
      // Stamped before the comparison: an unchanged object left unstamped would look removed
      // below.
      seen_[static_cast<std::size_t>(n)] = look_;
      if (s == known_[static_cast<std::size_t>(n)]) continue;
      known_[static_cast<std::size_t>(n)] = s;
    }
    if (keep) out_.changes.push_back({n, false, s});
  }
  for (auto it = numbers_.begin(); it != numbers_.end();) {
    if (seen_[static_cast<std::size_t>(it->second)] == look_) {
      ++it;
      continue;
    }
    if (keep) out_.changes.push_back({it->second, true, {}});
    it = numbers_.erase(it);
  }
}

// Takes the changes since the previous event: with 4 given out and 7 stored, the event gets
// firstChange 4 and changes 3, and the next one starts at 7.
void Recorder::Push(Event e) {
  e.firstChange = pending_;
  e.changes = static_cast<std::uint32_t>(out_.changes.size()) - pending_;
  pending_ = static_cast<std::uint32_t>(out_.changes.size());
  out_.events.push_back(e);
}

void Recorder::BeforeStep(const btDiscreteDynamicsWorld& world, float dt) {
  Look(world, true);
  Event e;
  e.op = Op::Step;
  e.dt = dt;
  Push(e);
}

void Recorder::AfterStep(const btDiscreteDynamicsWorld& world) {
  Event& step = out_.events.back();
  step.firstPair = static_cast<std::uint32_t>(out_.pairs.size());
  CollectPairs(
      *static_cast<const btCollisionDispatcher*>(world.getDispatcher()),
      [this](const btCollisionObject& o) { return numbers_.at(&o); }, out_.pairs);
  step.pairs = static_cast<std::uint32_t>(out_.pairs.size()) - step.firstPair;
  // What the simulation did is the replay's to do again, not a change.
  Look(world, false);
}

void Recorder::Swept(const btDiscreteDynamicsWorld& world, const btCollisionObject& self, const btTransform& from,
                     const btTransform& to, int group, int mask, Sweep kind, int hits, float fraction) {
  Look(world, true);
  Event e;
  e.op = kind == Sweep::Solid ? Op::SolidSweep : kind == Sweep::Touches ? Op::TouchSweep : Op::TriggerSweep;
  // Needs the look above, which numbers a sweeping object seen for the first time; at() throws if
  // it has no number.
  e.self = numbers_.at(&self);
  e.from = from;
  e.to = to;
  e.group = group;
  e.mask = mask;
  e.hits = hits;
  e.fraction = fraction;
  Push(e);
}

void Recorder::Rayed(const btDiscreteDynamicsWorld& world, const btVector3& from, const btVector3& to,
                     std::uint32_t layerMask, bool triggers, bool hit, float fraction) {
  Look(world, true);
  Event e;
  e.op = Op::Ray;
  e.from.setOrigin(from);
  e.to.setOrigin(to);
  e.layerMask = layerMask;
  e.triggers = triggers;
  e.hits = hit ? 1 : 0;
  e.fraction = fraction;
  Push(e);
}

// Takes no look, so what changed since the last one goes with the next step or query, in a later
// frame.
void Recorder::EndFrame(int stage) {
  Event e;
  e.op = Op::FrameEnd;
  e.stage = stage;
  Push(e);
}

}  // namespace bare
