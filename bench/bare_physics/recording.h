#pragma once
// A level's physics as Bullet saw it, frame by frame: what changed in the world before each step
// and query, the queries with what they found, and the contact pairs after each step. Objects are
// numbered in the order they first appeared.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bare {

enum class ShapeKind : std::uint8_t { Empty, Box, Sphere, Capsule, Other };

struct ShapeState {
  ShapeKind kind = ShapeKind::Empty;
  btVector3 dims{0, 0, 0};  // box: inner half extents; sphere: radius; capsule: radius, half height
  btScalar margin = 0;
  bool operator==(const ShapeState& o) const { return kind == o.kind && dims == o.dims && margin == o.margin; }
};

struct ObjectState {
  ShapeState shape;
  btTransform pose = btTransform::getIdentity();
  btTransform interpolation = btTransform::getIdentity();
  int group = 0, mask = 0, flags = 0, activation = 0, userIndex = 0;
  btScalar deactivationTime = 0;  // how long it has been still: it falls asleep after a while
  bool body = false;
  // Bodies only.
  btScalar invMass = 0;
  btVector3 invInertia{0, 0, 0}, gravity{0, 0, 0}, linear{0, 0, 0}, angular{0, 0, 0}, force{0, 0, 0},
      torque{0, 0, 0};
  int bodyFlags = 0;
  bool operator==(const ObjectState& o) const;
};

struct Change {
  int object = 0;
  bool removed = false;
  ObjectState state;
};

enum class Op : std::uint8_t { Step, SolidSweep, TouchSweep, TriggerSweep, Ray, FrameEnd };

struct Event {
  Op op = Op::FrameEnd;
  std::uint32_t firstChange = 0, changes = 0;  // applied before the event
  std::uint32_t firstPair = 0, pairs = 0;      // a step's contacts
  // Queries: the sweeping object, its path (or the ray's ends) and filter.
  int self = -1;
  btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
  int group = 0, mask = 0;
  std::uint32_t layerMask = 0;
  bool triggers = false;
  float dt = 0;
  int stage = 0;  // FrameEnd: what the caller said the frame was
  // What the query found: hits (solid and ray: 0 or 1; touches: how many) and the first hit's fraction.
  int hits = 0;
  float fraction = 1.0f;
};

struct Recording {
  std::vector<Event> events;
  std::vector<Change> changes;
  std::vector<std::pair<int, int>> pairs;  // object numbers, smaller first, sorted per step
  int objects = 0;
};

// The pairs in contact after a step, as the game counts them (solids within a small slop, triggers
// on real overlap, only between objects that stand for colliders), sorted.
void CollectPairs(const btCollisionDispatcher& dispatcher, const std::function<int(const btCollisionObject&)>& numberOf,
                  std::vector<std::pair<int, int>>& out);
// Starts afresh the manifolds nothing solves, as the game does before each step.
void ClearUnsolvedManifolds(btCollisionDispatcher& dispatcher);

}  // namespace bare
