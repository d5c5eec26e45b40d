#pragma once
// The filters of the world's sweeps and rays, in Bullet's own terms: the game's queries and the
// benchmark that replays them in a bare Bullet world share them, so the two cannot drift apart.
// Objects the world owns carry a positive user index; triggers have no contact response.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/layer_matrix.h"

namespace engine::physics {

inline btVector3 WorldNormal(const btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
  return normalInWorldSpace ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
  SolidSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;  // the layer matrix
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->hasContactResponse() && o->getUserIndex() > 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // Surfaces we move away from or along do not stop us (we may start touching them).
    if (WorldNormal(r, normalInWorldSpace).dot(motion) >= 0.0f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const btCollisionObject* self;
  btVector3 motion;
};

struct TouchSweep : btCollisionWorld::ConvexResultCallback {
  struct Touch {
    int id;
    btVector3 point, normal;
  };
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ConvexResultCallback::needsCollision(proxy)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && o->getUserIndex() > 0 && (!triggersOnly || !o->hasContactResponse());
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    touches->push_back({r.m_hitCollisionObject->getUserIndex(), r.m_hitPointLocal, WorldNormal(r, normalInWorldSpace)});
    return m_closestHitFraction;  // keep going: every object along the way counts
  }
  const btCollisionObject* self = nullptr;
  bool triggersOnly = false;
  std::vector<Touch>* touches = nullptr;
};

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
  RayQuery(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() <= 0) return false;
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
    return triggers || o->hasContactResponse();
  }
  std::uint32_t layerMask = kAllLayers;
  bool triggers = false;
};


}  // namespace engine::physics
