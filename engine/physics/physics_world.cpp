/*
 * Keeps a Bullet world in step with the engine's transforms and turns its contacts into enter,
 * stay and exit calls on components. Colliders are known by an id that indexes byId_ and is stored
 * as the Bullet user index, so contacts and events carry ids and are looked up again before use. A
 * step pushes changed poses in, runs Bullet, writes dynamic poses back, then builds a sorted pair
 * list, merges it with the previous step's and delivers the events. A collider is either attached
 * to a rigid body, standing on its own object, or parked with its filters zeroed. The synced and
 * built values on each component decide what has to be pushed again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <tuple>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/bullet_queries.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

namespace {

// Resting solid contacts hover around zero depth; a little slack keeps them from flickering.
constexpr float kSolidContactSlop = 0.005f;

// Layer 3 gives 8. Layer 31 sets the sign bit and comes out negative, which does no harm because
// Bullet combines groups and masks bit by bit.
int GroupOf(int layer) { return static_cast<int>(LayerBit(layer)); }

// Scales the offset, then rotates it, then adds the position. With position (1,0,0), offset
// (0,1,0), scale 2 and a quarter turn about z, the offset becomes (0,2,0), then (-2,0,0), and the
// centre is (-1,0,0). WriteBackBodies undoes exactly this, so the two must change together.
glm::vec3 ShapeCentre(const Collider&, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& offset,
                      const glm::vec3& scale) {
  return position + rotation * (offset * scale);
}

// Bullet's solver with room in its working lists for a busy level from the start: the step that
// first meets more contact points than any before would otherwise grow them inside the frame.
class RoomySolver : public btSequentialImpulseConstraintSolver {
 public:
  explicit RoomySolver(int points) {
    m_tmpSolverBodyPool.reserve(points);
    m_tmpSolverContactConstraintPool.reserve(points);
    m_tmpSolverContactFrictionConstraintPool.reserve(points);
    m_orderTmpConstraintPool.reserve(points);
    m_orderFrictionConstraintPool.reserve(points);
  }
};

}  // namespace

// The world takes raw pointers to the four objects before it, so the declaration order of the
// members matters: they are built first and destroyed after it.
PhysicsWorld::PhysicsWorld()
    // Named here so the pool is linked in; it is installed before main.
    : config_((InstallBulletBlockPool(), std::make_unique<btDefaultCollisionConfiguration>())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<RoomySolver>(static_cast<int>(kReservedContacts * 2))),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(ToBt(gravity_));
  // Poses are pushed by us, and each push refreshes its own bounds.
  world_->setForceUpdateAllAabbs(false);
  // Makes Bullet visit overlapping pairs in sorted order instead of the order of its hash table,
  // which repeatable runs depend on.
  world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
  world_->getDispatchInfo().m_allowedCcdPenetration = 0.0f;
  // Room for a busy level's contacts from the start: a step that meets more pairs than any before
  // would otherwise grow these lists inside the frame.
  for (auto* pairs : {&current_, &previous_}) pairs->reserve(kReservedContacts);
  swept_.reserve(kReservedContacts / 4);
  // A new trigger pair adds two events, enter and stay, so 512 new pairs fill at most these 1024
  // places.
  events_.reserve(kReservedContacts * 2);
  bodies_.reserve(kReservedContacts);
  world_->getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(kReservedContacts));
  // Fills slot 0, so the first collider gets id 1 and a user index of 0 can mean "no collider".
  byId_.push_back(nullptr);
}

// Runs while the Bullet world still exists, since members are destroyed after this body. The
// bodies are walked through a copy because Forget erases from bodies_; byId_ can be walked in
// place because Forget only nulls a slot. Bodies go first, which also releases the colliders
// attached to them.
PhysicsWorld::~PhysicsWorld() {
  auto bodies = bodies_;
  for (RigidBody* rb : bodies) Forget(*rb);
  for (Collider* c : byId_)
    if (c) Forget(*c);
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
  Engine* e = Engine::Current();
  return e ? Find(*e) : nullptr;
}

// ---- membership ----

void PhysicsWorld::Insert(btCollisionObject& object, int layer) {
  // Both 0, set on detaching, and Bullet's default of -1 count as bare. The user index must
  // therefore be set before the object is inserted, or a collider would get an empty mask.
  const bool bare = object.getUserIndex() <= 0;  // a body without a collider touches nothing
  const int group = GroupOf(layer);
  const int mask = bare ? 0 : static_cast<int>(matrix_.Row(layer));
  // Bullet decides here, from the flags the body has now, whether it belongs among the non-static
  // bodies it simulates. That is why changes to mass or kinematic state are made between Extract
  // and Insert.
  if (btRigidBody* body = btRigidBody::upcast(&object))
    world_->addRigidBody(body, group, mask);
  else
    world_->addCollisionObject(&object, group, mask);
}

// Destroys the object's broadphase proxy along with its pairs and their cached contacts; a later
// Insert starts with a new proxy and the filters of that moment.
void PhysicsWorld::Extract(btCollisionObject& object) {
  if (btRigidBody* body = btRigidBody::upcast(&object))
    world_->removeRigidBody(body);
  else
    world_->removeCollisionObject(&object);
}

// Makes the shape and notes every input it was made from; ShapeUnchanged and SyncCollider compare
// against these notes to see whether it is out of date. The scale is taken without sign, so
// mirrored objects get positive sizes. A Bullet object that used the earlier shape must be given
// the new one straight afterwards, as the callers do.
void PhysicsWorld::Build(Collider& c) {
  const glm::vec3 scale = glm::abs(c.transform().lossyScale());
  c.shape_ = c.CreateShape(scale);
  c.builtParams_ = c.ShapeParams();
  c.builtScale_ = scale;
  c.builtOffset_ = c.ShapeOffset();
  c.builtTrigger_ = c.EffectiveTrigger();
  c.builtLayer_ = c.gameObject().layer();
  MeasureSweep(c);
}

// Takes the thinnest side of the unrotated bounds. Bounds of 2 by 0.1 by 3 give 0.1, so
// SyncCollider sweeps any move longer than 0.05.
void PhysicsWorld::MeasureSweep(Collider& c) {
  btVector3 lo, hi;
  c.shape_->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  c.sweepSize_ = std::min({extent.x(), extent.y(), extent.z()});
}

void PhysicsWorld::ApplyStandaloneFlags(Collider& c) {
  int flags =
      c.own_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Characters and colliders that have been seen to move are kinematic, the rest static. The three
  // flags were cleared above, so a collider can change from one kind to the other without keeping
  // both.
  const bool moving = c.moving_ || c.IsCharacter();
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.builtTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.own_->setCollisionFlags(flags);
  // Still solids sleep, so pairs of them are never tested; triggers stay awake so that a sleeping body
  // inside one still counts as inside.
  c.own_->forceActivationState(moving || c.builtTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Add(Collider& c) {
  if (c.live_) return;
  // An id is given once and survives switching off and on. Slots are not reused, so ids follow the
  // order of first joining, which is also the order of events.
  if (c.id_ == 0) {
    c.id_ = static_cast<std::uint32_t>(byId_.size());
    byId_.push_back(&c);
  }
  c.world_ = this;
  RigidBody* carrier = nullptr;
  // A body carries one collider: a second one on the same object finds collider_ taken and stands
  // on its own. Characters do not attach.
  if (!c.IsCharacter())
    if (RigidBody* rb = c.GetComponent<RigidBody>(); rb && rb->inWorld_ && !rb->collider_) carrier = rb;
  // A parked object is still in the Bullet world with its filters at zero. It can be revived as it
  // is if nothing it was built from has changed; otherwise it has to leave before Build replaces
  // its shape.
  if (c.parked_) {
    if (!carrier && ShapeUnchanged(c)) {
      Unpark(c);
      return;
    }
    Extract(*c.parked_);
    c.parked_ = nullptr;
  }
  Build(c);
  const Transform& t = c.transform();
  c.syncedPosition_ = t.position();
  c.syncedRotation_ = t.rotation();
  if (carrier) {
    // The body is in the world as a bare one with an empty mask. Attach inserts it itself, so it
    // must be out by then.
    Extract(*carrier->body_);
    Attach(c, *carrier);
    return;
  }
  if (!c.own_) c.own_ = std::make_unique<btCollisionObject>();
  c.own_->setCollisionShape(c.shape_.get());
  c.own_->setUserIndex(static_cast<int>(c.id_));
  ApplyStandaloneFlags(c);
  // The pose is set before Insert because Bullet computes the first bounds from it.
  c.own_->setWorldTransform(
      ToBt(ShapeCentre(c, c.syncedPosition_, c.syncedRotation_, c.builtOffset_, c.builtScale_), c.syncedRotation_));
  c.live_ = c.own_.get();
  Insert(*c.own_, c.builtLayer_);
}

// Expects the body to be out of the world and inserts it at the end. The body's origin is put at
// the shape's centre, not at the transform's position, so that Bullet's centre of mass lies in the
// middle of the shape.
void PhysicsWorld::Attach(Collider& c, RigidBody& rb) {
  c.attached_ = &rb;
  rb.collider_ = &c;
  btRigidBody& body = *rb.body_;
  body.setCollisionShape(c.shape_.get());
  body.setUserIndex(static_cast<int>(c.id_));
  const Transform& t = c.transform();
  c.syncedPosition_ = t.position();
  c.syncedRotation_ = t.rotation();
  const btTransform pose =
      ToBt(ShapeCentre(c, c.syncedPosition_, c.syncedRotation_, c.builtOffset_, c.builtScale_), c.syncedRotation_);
  body.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the difference between this pose and the world
  // pose, so setting both alike makes the placement a jump without motion.
  body.setInterpolationWorldTransform(pose);
  rb.ApplyMassAndFlags();
  c.live_ = &body;
  Insert(body, c.builtLayer_);
}

// Gives the body its empty shape and user index 0 while it is out of the world, so that Insert
// treats it as bare. The body goes on simulating without touching anything, and its layer now
// comes from the game object since no built layer is left to use.
void PhysicsWorld::Detach(Collider& c) {
  RigidBody& rb = *c.attached_;
  Extract(*rb.body_);
  c.live_ = nullptr;
  c.attached_ = nullptr;
  rb.collider_ = nullptr;
  rb.body_->setCollisionShape(rb.emptyShape_.get());
  rb.body_->setUserIndex(0);
  rb.ApplyMassAndFlags();
  if (rb.inWorld_) Insert(*rb.body_, rb.gameObject().layer());
}

void PhysicsWorld::Remove(Collider& c) {
  if (!c.live_) return;
  // An attached collider shares its object with a body that has to stay, so it is detached rather
  // than parked.
  if (c.attached_) {
    Detach(c);
    return;
  }
  Park(c);
}

// Layer and trigger state are compared too, because Unpark reuses the built values for filters and
// flags. The comparisons are exact, so the slightest change of scale leads to a full build.
bool PhysicsWorld::ShapeUnchanged(const Collider& c) const {
  return c.ShapeParams() == c.builtParams_ && c.EffectiveTrigger() == c.builtTrigger_ &&
         c.gameObject().layer() == c.builtLayer_ && c.ShapeOffset() == c.builtOffset_ &&
         glm::abs(c.transform().lossyScale()) == c.builtScale_;
}

// Keeps the object and its proxy in the world but makes it match no filter. Existing pairs must be
// removed by hand, since filters are tested when a pair is formed. The pair records in previous_
// are left alone: a collider back before the next step finds its old contacts there and gets no
// second enter.
void PhysicsWorld::Park(Collider& c) {
  btCollisionObject& object = *c.live_;
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  proxy->m_collisionFilterGroup = 0;
  proxy->m_collisionFilterMask = 0;
  world_->getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                                           world_->getDispatcher());
  c.parked_ = &object;
  c.live_ = nullptr;
}

void PhysicsWorld::Unpark(Collider& c) {
  btCollisionObject& object = *c.parked_;
  c.parked_ = nullptr;
  const Transform& t = c.transform();
  c.syncedPosition_ = t.position();
  c.syncedRotation_ = t.rotation();
  ApplyStandaloneFlags(c);
  object.setWorldTransform(
      ToBt(ShapeCentre(c, c.syncedPosition_, c.syncedRotation_, c.builtOffset_, c.builtScale_), c.syncedRotation_));
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  // The filters must be back before the forced bounds update below, which looks for pairs and
  // tests them. The row is read afresh because SetLayerMatrix passes over parked colliders.
  proxy->m_collisionFilterGroup = GroupOf(c.builtLayer_);
  proxy->m_collisionFilterMask = static_cast<int>(matrix_.Row(c.builtLayer_));
  c.live_ = &object;
  // Its bounds may not have moved, and the broadphase looks for pairs only for bounds that move.
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Widens the bounds by the same margin that Bullet's own updateSingleAabb adds, so pairs form at
  // the same distance either way.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  broadphase_->setAabbForceUpdate(proxy, lo - threshold, hi + threshold, dispatcher_.get());
}

// Remove may only park the collider, so a parked object is taken out as a second step. The slot is
// nulled rather than erased, because erasing would shift every later id. A collider that was never
// added has id 0 and matches no slot.
void PhysicsWorld::Forget(Collider& c) {
  Remove(c);
  if (c.parked_) {
    Extract(*c.parked_);
    c.parked_ = nullptr;
  }
  if (c.id_ < byId_.size() && byId_[c.id_] == &c) byId_[c.id_] = nullptr;
  c.world_ = nullptr;
}

void PhysicsWorld::Add(RigidBody& rb) {
  if (rb.inWorld_) return;
  rb.world_ = this;
  rb.inWorld_ = true;
  rb.gravity_ = gravity_;
  bodies_.push_back(&rb);
  // Walked in place: pooled bodies come and go every shot, and a list of them would be made each time.
  for (const auto& component : rb.gameObject().components())
    if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->live_ && !c->attached_ && !c->IsCharacter()) {
      // The collider's own object has to leave first, or the collider would be in the world twice
      // under one id. The first live collider that is neither attached nor a character is taken,
      // and Attach does the inserting.
      Extract(*c->live_);
      c->live_ = nullptr;
      Attach(*c, rb);
      return;
    }
  const Transform& t = rb.transform();
  rb.syncedPosition_ = t.position();
  rb.syncedRotation_ = t.rotation();
  rb.body_->setWorldTransform(ToBt(rb.syncedPosition_, rb.syncedRotation_));
  rb.body_->setInterpolationWorldTransform(rb.body_->getWorldTransform());
  rb.ApplyMassAndFlags();
  Insert(*rb.body_, rb.gameObject().layer());
}

void PhysicsWorld::Remove(RigidBody& rb, bool keepCollider) {
  if (!rb.inWorld_) return;
  // Must be cleared before the collider is added again below: Add looks for a body in the world
  // without a collider and would otherwise pick this one.
  rb.inWorld_ = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  Extract(*rb.body_);
  Collider* c = rb.collider_;
  if (c) {
    c->attached_ = nullptr;
    c->live_ = nullptr;
    rb.collider_ = nullptr;
    rb.body_->setCollisionShape(rb.emptyShape_.get());
    rb.body_->setUserIndex(0);
    rb.ApplyMassAndFlags();
    // The collider stays, now on its own.
    if (keepCollider && c->isActiveAndEnabled()) Add(*c);
  }
  rb.world_ = nullptr;
}

void PhysicsWorld::Forget(RigidBody& rb) {
  Remove(rb, false);
  rb.world_ = nullptr;
}

// Call this only for a body that is in the world, since it is taken out and put back. The
// collider's built layer is used so that the filters agree with what SyncCollider compares
// against.
void PhysicsWorld::OnBodySettingsChanged(RigidBody& rb) {
  Extract(*rb.body_);
  rb.ApplyMassAndFlags();
  Insert(*rb.body_, rb.collider_ ? rb.collider_->builtLayer_ : rb.gameObject().layer());
}

// Needs a live collider. The same Bullet object is kept, so a body keeps its velocity. The pose is
// not touched here; SyncCollider forces a pose update afterwards so that a new offset or scale
// reaches it.
void PhysicsWorld::Rebuild(Collider& c) {
  btCollisionObject* object = c.live_;
  Extract(*object);
  Build(c);
  object->setCollisionShape(c.shape_.get());
  if (c.attached_)
    c.attached_->ApplyMassAndFlags();
  else
    ApplyStandaloneFlags(c);
  Insert(*object, c.builtLayer_);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bullet hands a new gravity only to bodies that are awake. Each one is updated and woken here,
  // or a sleeping body would stay at rest under the new pull.
  for (RigidBody* rb : bodies_) {
    rb->gravity_ = gravity;
    rb->ApplyMassAndFlags();
    rb->WakeUp();
  }
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
  if (matrix == matrix_) return;
  // Stored before the loop because Insert reads it. Bare bodies are left out, as their mask is
  // empty whatever the matrix says.
  matrix_ = matrix;
  // Old pairs outlive a filter change, so every object goes out and back in.
  for (Collider* c : byId_)
    if (c && c->live_) {
      Extract(*c->live_);
      Insert(*c->live_, c->builtLayer_);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Works on a copy: changing matrix_ directly would make SetLayerMatrix find no difference and
  // skip the refiltering.
  LayerMatrix m = matrix_;
  m.IgnoreLayerCollision(a, b, ignore);
  SetLayerMatrix(m);
}

int PhysicsWorld::colliderCount() const {
  int n = 0;
  for (Collider* c : byId_)
    if (c && c->live_) ++n;
  return n;
}

// The gate between stored ids and pointers: null for id 0, for forgotten, parked or disabled
// colliders and for ids out of range. A user index of -1 cast to unsigned becomes 4294967295 and
// fails the range test too.
Collider* PhysicsWorld::LiveCollider(std::uint32_t id) const {
  if (id == 0 || id >= byId_.size()) return nullptr;
  Collider* c = byId_[id];
  return c && c->live_ && c->isActiveAndEnabled() ? c : nullptr;
}

// ---- poses ----

void PhysicsWorld::SyncTransforms() {
  // Goes in id order, so sweeps are recorded in the same order every run. Attached colliders bring
  // their bodies along; the second loop covers bodies without one.
  for (std::size_t id = 1; id < byId_.size(); ++id)
    if (Collider* c = byId_[id]; c && c->live_) SyncCollider(*c);
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (!bodies_[i]->collider_) SyncBareBody(*bodies_[i]);
}

void PhysicsWorld::SyncBody(RigidBody& rb) {
  if (!rb.inWorld_) return;
  if (rb.collider_)
    SyncCollider(*rb.collider_);
  else
    SyncBareBody(rb);
}

void PhysicsWorld::SyncCollider(Collider& c) {
  const Transform& t = c.transform();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  bool force = false;
  // These inputs need a new object entry because layer, flags or geometry change. Scale is tested
  // separately since it can often be applied to the existing shape.
  if (c.ShapeParams() != c.builtParams_ || c.EffectiveTrigger() != c.builtTrigger_ ||
      c.gameObject().layer() != c.builtLayer_ || c.ShapeOffset() != c.builtOffset_) {
    Rebuild(c);
    force = true;
  } else if (scale != c.builtScale_) {
    // Shrinking pieces change scale every frame: resized in place, they stay in the broadphase.
    if (c.ResizeShape(*c.shape_, scale)) {
      c.builtScale_ = scale;
      MeasureSweep(c);
      if (c.attached_) c.attached_->ApplyMassAndFlags();
    } else {
      Rebuild(c);
    }
    force = true;
  }
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  // An exact comparison works because WriteBackBodies stores what the transform reports after a
  // step, so a body's own motion does not look like a move by hand.
  const bool moved = p != c.syncedPosition_ || q != c.syncedRotation_;
  if (!force && !moved) return;
  c.syncedPosition_ = p;
  c.syncedRotation_ = q;
  const glm::vec3 centre = ShapeCentre(c, p, q, c.builtOffset_, c.builtScale_);
  const btTransform pose = ToBt(centre, q);
  RigidBody* rb = c.attached_;
  if (rb && !rb->kinematic_) {
    // Placed by hand: the body jumps there and keeps its velocity.
    rb->body_->setWorldTransform(pose);
    rb->body_->setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the rotation, which has just been replaced outside
    // Bullet's own integration.
    rb->body_->updateInertiaTensor();
    rb->body_->activate(true);
    world_->updateSingleAabb(rb->body_.get());
    return;
  }
  if (moved && !rb && !c.moving_ && !c.IsCharacter()) {
    // From its first move on the collider is kinematic and kept awake, so its pairs with still,
    // sleeping colliders get tested.
    c.moving_ = true;
    ApplyStandaloneFlags(c);
  }
  // The start of the sweep is the centre last given to Bullet, so it must be read before the pose
  // is overwritten. With a smallest size of 0.4, a move of 0.3 is swept and one of 0.1 is not. A
  // collider just rebuilt or resized is not swept.
  const glm::vec3 from = ToGlm(c.live_->getWorldTransform().getOrigin());
  if (!force && glm::length(centre - from) > 0.5f * c.sweepSize_) SweepTouches(c, from, centre, q, false);
  c.live_->setWorldTransform(pose);
  if (rb) rb->body_->setInterpolationWorldTransform(pose);
  world_->updateSingleAabb(c.live_);
}

void PhysicsWorld::SyncBareBody(RigidBody& rb) {
  const Transform& t = rb.transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  if (p == rb.syncedPosition_ && q == rb.syncedRotation_) return;
  rb.syncedPosition_ = p;
  rb.syncedRotation_ = q;
  rb.body_->setWorldTransform(ToBt(p, q));
  rb.body_->setInterpolationWorldTransform(rb.body_->getWorldTransform());
  rb.body_->updateInertiaTensor();
  rb.WakeUp();
  world_->updateSingleAabb(rb.body_.get());
}

void PhysicsWorld::WriteBackBodies() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody& rb = *bodies_[i];
    // Kinematic bodies take their pose from the transform, and sleeping ones have not moved, so
    // neither has anything to write.
    if (rb.kinematic_ || rb.IsSleeping()) continue;
    const btTransform& pose = rb.body_->getWorldTransform();
    const glm::quat q = ToGlm(pose.getRotation());
    glm::vec3 p = ToGlm(pose.getOrigin());
    Transform& t = rb.transform();
    if (Collider* c = rb.collider_) {
      // The reverse of ShapeCentre: with offset (0,1,0), scale 2 and no rotation, a body centred
      // at (0,5,0) puts the transform at (0,3,0).
      p -= q * (c->builtOffset_ * c->builtScale_);
      t.SetPositionAndRotation(p, q);
      // Read back from the transform instead of storing p and q, since a parent's conversion may
      // round them. Any difference would make the next SyncCollider take the body for one placed
      // by hand and wake it.
      c->syncedPosition_ = t.position();
      c->syncedRotation_ = t.rotation();
    } else {
      t.SetPositionAndRotation(p, q);
      rb.syncedPosition_ = t.position();
      rb.syncedRotation_ = t.rotation();
    }
  }
}

// ---- sweeps and rays ----


PhysicsWorld::SweepHit PhysicsWorld::SweepSolid(Collider& self, const glm::vec3& from, const glm::vec3& to,
                                                const glm::quat& rotation) const {
  SweepHit out;
  // Bullet can sweep convex shapes only, and this test is what makes the cast below valid. Shapes
  // it rejects and moves of almost no length report no hit with fraction 1.
  if (!self.live_ || !self.shape_->isConvex() || glm::length(to - from) < 1e-6f) return out;
  SolidSweep cb(ToBt(from), ToBt(to), self.live_);
  cb.m_collisionFilterGroup = GroupOf(self.builtLayer_);
  cb.m_collisionFilterMask = static_cast<int>(matrix_.Row(self.builtLayer_));
  world_->convexSweepTest(static_cast<const btConvexShape*>(self.shape_.get()), ToBt(from, rotation),
                          ToBt(to, rotation), cb, 0.0f);
  if (probe_)
    probe_->Swept(*world_, *self.live_, ToBt(from, rotation), ToBt(to, rotation), cb.m_collisionFilterGroup,
                  cb.m_collisionFilterMask, BulletProbe::Sweep::Solid, cb.hasHit() ? 1 : 0, cb.m_closestHitFraction);
  if (!cb.hasHit()) return out;
  out.hit = true;
  // The share of the path travelled before contact: 0.25 on a move of 2 units means the shape
  // stops after 0.5.
  out.fraction = cb.m_closestHitFraction;
  out.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  return out;
}

void PhysicsWorld::SweepTouches(Collider& self, const glm::vec3& from, const glm::vec3& to, const glm::quat& rotation,
                                bool triggersOnly) {
  if (!self.live_ || !self.shape_->isConvex() || glm::length(to - from) < 1e-6f) return;
  // Kept between sweeps, so that a sweep along touching objects allocates nothing once warm.
  static thread_local std::vector<TouchSweep::Touch> touches;
  // Room for a crowded sweep from the first one on, not first grown in the middle of a run.
  if (touches.capacity() < 64) touches.reserve(64);
  touches.clear();
  TouchSweep cb;
  cb.self = self.live_;
  cb.triggersOnly = triggersOnly;
  cb.touches = &touches;
  cb.m_collisionFilterGroup = GroupOf(self.builtLayer_);
  cb.m_collisionFilterMask = static_cast<int>(matrix_.Row(self.builtLayer_));
  world_->convexSweepTest(static_cast<const btConvexShape*>(self.shape_.get()), ToBt(from, rotation),
                          ToBt(to, rotation), cb, 0.0f);
  if (probe_)
    probe_->Swept(*world_, *self.live_, ToBt(from, rotation), ToBt(to, rotation), cb.m_collisionFilterGroup,
                  cb.m_collisionFilterMask,
                  triggersOnly ? BulletProbe::Sweep::TriggerTouches : BulletProbe::Sweep::Touches,
                  static_cast<int>(touches.size()), 1.0f);
  for (const auto& touch : touches)
    RecordSwept(self.id_, static_cast<std::uint32_t>(touch.id), ToGlm(touch.point), ToGlm(touch.normal));
}

void PhysicsWorld::RecordSwept(std::uint32_t self, std::uint32_t other, const glm::vec3& point,
                               const glm::vec3& normalTowardSelf) {
  const Collider* a = LiveCollider(self);
  const Collider* b = LiveCollider(other);
  if (!a || !b || self == other) return;
  const bool trigger = a->builtTrigger_ || b->builtTrigger_;
  // Pairs are stored with the smaller id first and the normal pointing from b to a. If 7 sweeps
  // into 3, the pair becomes 3 and 7 and the normal is flipped to point toward 3.
  if (self < other)
    swept_.push_back({self, other, trigger, point, normalTowardSelf});
  else
    swept_.push_back({other, self, trigger, point, -normalTowardSelf});
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
  const float length = glm::length(ray.direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(length > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
  // Transforms may have changed since the last step. Sweeps made by this sync stay in swept_ until
  // the next step collects them.
  SyncTransforms();
  const glm::vec3 dir = ray.direction / length;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * distance);
  RayQuery cb(from, to);
  cb.layerMask = layerMask;
  cb.triggers = triggers == QueryTriggers::Collide;
  world_->rayTest(from, to, cb);
  if (probe_) probe_->Rayed(*world_, from, to, layerMask, cb.triggers, cb.hasHit(), cb.m_closestHitFraction);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.collider = LiveCollider(static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex()));
  if (!hit.collider) return std::nullopt;
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  // The fraction refers to the capped length along the unit direction, so the length of
  // ray.direction has no effect: direction (0,0,2), distance 10 and fraction 0.25 give 2.5.
  hit.distance = cb.m_closestHitFraction * distance;
  return hit;
}

// ---- the step and its contacts ----

void PhysicsWorld::Step(float dt) {
  // A nested step would rebuild events_ while Dispatch is still walking through it.
  if (dispatching_) {
    Log::Error("PhysicsWorld::Step called from a contact callback; ignored");
    return;
  }
  SyncTransforms();
  ClearStaleManifolds();
  if (probe_) probe_->BeforeStep(*world_, dt);
  // With one substep allowed and its length equal to dt, Bullet advances by the whole dt at once
  // and has no remainder to interpolate.
  world_->stepSimulation(dt, 1, dt);
  ++steps_;
  if (probe_) probe_->AfterStep(*world_);
  // Comes before the events, so callbacks see transforms as they are after the step.
  WriteBackBodies();
  CollectContacts();
  BuildEvents();
  Dispatch();
}

void PhysicsWorld::ClearStaleManifolds() {
  // Bullet refreshes kept points along their old normal; where nothing is solved (triggers, kinematic
  // against static) a body that went right through would keep a false overlap. Start those afresh.
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    // Solved pairs, such as a dynamic body on static ground, keep their points because the solver
    // starts from the impulses of the last step.
    const bool solved = a->hasContactResponse() && b->hasContactResponse() &&
                        (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject());
    if (!solved) m->clearManifold();
  }
}

void PhysicsWorld::CollectContacts() {
  current_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const auto ia = static_cast<std::uint32_t>(std::max(m->getBody0()->getUserIndex(), 0));
    const auto ib = static_cast<std::uint32_t>(std::max(m->getBody1()->getUserIndex(), 0));
    const Collider* ca = LiveCollider(ia);
    const Collider* cb = LiveCollider(ib);
    if (!ca || !cb || ia == ib) continue;
    const bool trigger = ca->builtTrigger_ || cb->builtTrigger_;
    // Bullet's distance is negative when shapes overlap. Triggers need 0 or less, solids allow
    // 0.005. For a solid pair with points at 0.003 and -0.01 the second is kept; a single point at
    // 0.008 gives no pair.
    float deepest = trigger ? 0.0f : kSolidContactSlop;
    int best = -1;
    for (int j = 0; j < m->getNumContacts(); ++j)
      if (const float d = m->getContactPoint(j).getDistance(); d <= deepest) {
        deepest = d;
        best = j;
      }
    if (best < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    const glm::vec3 point = ToGlm(pt.getPositionWorldOnB());
    const glm::vec3 normalOnB = ToGlm(pt.m_normalWorldOnB);  // from body 1 toward body 0
    if (ia < ib)
      current_.push_back({ia, ib, trigger, point, normalOnB});
    else
      current_.push_back({ib, ia, trigger, point, -normalOnB});
  }
  auto key = [](const Pair& p) { return std::make_tuple(p.a, p.b, p.trigger); };
  // The binary search below needs previous_ sorted by this order, which holds because it is the
  // sorted list of the step before.
  auto less = [&](const Pair& x, const Pair& y) { return key(x) < key(y); };
  // A touch on the way counts for a contact that had not begun: a pair that was already touching and
  // has come apart by now ends on this step.
  for (const Pair& s : swept_)
    if (LiveCollider(s.a) && LiveCollider(s.b) && !std::binary_search(previous_.begin(), previous_.end(), s, less))
      current_.push_back(s);
  swept_.clear();
  // A full order (duplicates of a pair by where they touch), so an unstable sort still picks the same
  // survivor every run; a stable sort would take a buffer every step.
  std::sort(current_.begin(), current_.end(), [&](const Pair& x, const Pair& y) {
    if (key(x) != key(y)) return key(x) < key(y);
    return std::tie(x.point.x, x.point.y, x.point.z, x.normal.x, x.normal.y, x.normal.z) <
           std::tie(y.point.x, y.point.y, y.point.z, y.normal.x, y.normal.y, y.normal.z);
  });
  // A pair may come from both a manifold and a sweep; the first after sorting is kept. BuildEvents
  // relies on each key appearing once.
  current_.erase(
      std::unique(current_.begin(), current_.end(), [&](const Pair& x, const Pair& y) { return key(x) == key(y); }),
      current_.end());
}

void PhysicsWorld::BuildEvents() {
  events_.clear();
  auto key = [](const Pair& p) { return std::make_tuple(p.a, p.b, p.trigger); };
  auto began = [&](const Pair& p) {
    if (p.trigger) {
      events_.push_back({p.a, p.b, EventKind::TriggerEnter, p.point, p.normal});
      events_.push_back({p.a, p.b, EventKind::TriggerStay, p.point, p.normal});
    } else {
      events_.push_back({p.a, p.b, EventKind::CollisionEnter, p.point, p.normal});
    }
  };
  auto ended = [&](const Pair& p) {
    // A pair whose collider was switched off ends silently.
    if (p.trigger && LiveCollider(p.a) && LiveCollider(p.b))
      events_.push_back({p.a, p.b, EventKind::TriggerExit, p.point, p.normal});
  };
  // Walks both sorted lists together. With trigger pairs 1-2 and 3-4 before and 1-2 and 2-5 now,
  // 1-2 is in both and stays, 2-5 sorts before 3-4 and begins, then 3-4 ends. The trigger flag is
  // part of the key, so a pair that turns from solid to trigger begins anew.
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && key(previous_[i]) < key(current_[j]))) {
      ended(previous_[i++]);
    } else if (i == previous_.size() || key(current_[j]) < key(previous_[i])) {
      began(current_[j++]);
    } else {
      const Pair& p = current_[j];
      if (p.trigger) events_.push_back({p.a, p.b, EventKind::TriggerStay, p.point, p.normal});
      ++i;
      ++j;
    }
  }
  // The old list's buffer becomes current_, which CollectContacts clears, so no memory is given up
  // between steps.
  previous_.swap(current_);
  // Keys are unique (one event of a kind per pair and step), so this order is total.
  std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
    return std::make_tuple(x.a, x.b, static_cast<int>(x.kind)) < std::make_tuple(y.a, y.b, static_cast<int>(y.kind));
  });
}

void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  for (std::size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
  dispatching_ = false;
}

void PhysicsWorld::Deliver(const Event& e) {
  // Each event is told to both objects, the one with the lower id first. If either collider is
  // gone or disabled by then, the rest of the event is dropped.
  for (int side = 0; side < 2; ++side) {
    const std::uint32_t self = side == 0 ? e.a : e.b;
    const std::uint32_t other = side == 0 ? e.b : e.a;
    Collider* me = LiveCollider(self);
    if (!me || !LiveCollider(other)) return;
    GameObject& object = me->gameObject();
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
      Collider* them = LiveCollider(other);
      // Checked before each listener because the one before may have switched off either collider.
      if (!LiveCollider(self) || !them) return;
      Component* component = object.components()[i].get();
      auto* listener = dynamic_cast<ContactListener*>(component);
      if (!listener || !component->isActiveAndEnabled()) continue;
      try {
        switch (e.kind) {
          case EventKind::TriggerEnter: listener->OnTriggerEnter(*them); break;
          case EventKind::TriggerStay: listener->OnTriggerStay(*them); break;
          case EventKind::TriggerExit: listener->OnTriggerExit(*them); break;
          case EventKind::CollisionEnter: {
            Collision c;
            c.collider = them;
            c.gameObject = &them->gameObject();
            c.point = e.point;
            // The normal points toward the receiver: a stored (0,1,0) reaches a as it is and b as
            // (0,-1,0).
            c.normal = side == 0 ? e.normal : -e.normal;
            listener->OnCollisionEnter(c);
            break;
          }
        }
      } catch (const std::exception& ex) {
        Log::Exception("Contact callback of " + object.name() + ": " + ex.what());
      }
    }
  }
}

// Mixes raw bytes in id order, so equal results need poses and velocities equal to the last bit.
// Parked colliders and bodies without a collider add nothing.
std::uint64_t PhysicsWorld::StateHash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  for (std::size_t id = 1; id < byId_.size(); ++id) {
    const Collider* c = byId_[id];
    if (!c || !c->live_) continue;
    mix(&id, sizeof id);
    const btTransform& t = c->live_->getWorldTransform();
    const btVector3 o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    const float values[7] = {o.x(), o.y(), o.z(), q.x(), q.y(), q.z(), q.w()};
    mix(values, sizeof values);
    if (const btRigidBody* body = btRigidBody::upcast(c->live_)) {
      const btVector3 v = body->getLinearVelocity();
      const btVector3 w = body->getAngularVelocity();
      const float motion[6] = {v.x(), v.y(), v.z(), w.x(), w.y(), w.z()};
      mix(motion, sizeof motion);
    }
  }
  return h;
}

}  // namespace engine::physics
