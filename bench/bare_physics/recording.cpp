/*
 * Decides when two object states are equal, which manifolds start a step empty, and which contacts
 * count as touching. The state comparison keeps unchanged objects out of the recording. The
 * recorder and the replay both build their contact lists with CollectPairs, so the lists can be
 * compared element by element.
 */
#include "bench/bare_physics/recording.h"

#include <algorithm>

namespace bare {

namespace {
// The game's slack for resting solid contacts.
constexpr btScalar kSolidSlop = 0.005f;

bool Solved(const btCollisionObject& a, const btCollisionObject& b) {
  return a.hasContactResponse() && b.hasContactResponse() &&
         (!a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject());
}
}  // namespace

// Exact, with no tolerance: the smallest drift in a pose makes a change.
bool ObjectState::operator==(const ObjectState& o) const {
  return shape == o.shape && pose == o.pose && interpolation == o.interpolation && group == o.group &&
         mask == o.mask && flags == o.flags && activation == o.activation && userIndex == o.userIndex &&
         deactivationTime == o.deactivationTime &&
         body == o.body && invMass == o.invMass && invInertia == o.invInertia && gravity == o.gravity &&
         linear == o.linear && angular == o.angular && force == o.force && torque == o.torque &&
         bodyFlags == o.bodyFlags;
}

void ClearUnsolvedManifolds(btCollisionDispatcher& dispatcher) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!Solved(*m->getBody0(), *m->getBody1())) m->clearManifold();
  }
}

void CollectPairs(const btCollisionDispatcher& dispatcher, const std::function<int(const btCollisionObject&)>& numberOf,
                  std::vector<std::pair<int, int>>& out) {
  const auto first = out.size();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject& a = *m->getBody0();
    const btCollisionObject& b = *m->getBody1();
    if (m->getNumContacts() == 0 || a.getUserIndex() <= 0 || b.getUserIndex() <= 0) continue;
    // Distance is positive across a gap: two solids 0.004 apart still touch, at 0.006 they don't,
    // and a pair without contact response must meet or overlap.
    const btScalar deepest = a.hasContactResponse() && b.hasContactResponse() ? kSolidSlop : 0;
    bool touching = false;
    for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= deepest;
    if (!touching) continue;
    const int x = numberOf(a), y = numberOf(b);
    out.emplace_back(std::min(x, y), std::max(x, y));
  }
  // Only this call's pairs are sorted, since `out` may hold earlier steps' lists. Sorting hides
  // the dispatcher's manifold order and puts equal pairs side by side for unique.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

}  // namespace bare
