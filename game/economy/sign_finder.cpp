/*
 * Scans the island's direct children for active signs that still take wood and keeps the closest
 * one; an island with none leaves the result null.
 */
#include "game/economy/sign_finder.h"

#include <limits>

#include "engine/physics/collider.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/economy/unlockable_sign.h"

namespace {

bool TakesWood(const engine::GameObject& sign) {
  // An item sign is settled here by its own price and state; its trigger is not looked at.
  if (const auto* item = sign.GetComponent<UnlockableSign>()) return !item->isUnlocked && item->currCost > 0;
  if (sign.GetComponent<BonusSign>()) {
    // A bonus sign at its last level switches its trigger off.
    const auto* trigger = sign.GetComponent<engine::physics::Collider>();
    return trigger && trigger->enabled();
  }
  return false;
}

}  // namespace

engine::GameObject* NearestSignTakingWood(const Island& island, glm::vec3 from) {
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& child : island.gameObject().children()) {
    engine::GameObject& sign = *child;
    if (!sign.activeInHierarchy() || !TakesWood(sign)) continue;
    const glm::vec3 d = sign.transform().position() - from;
    const float distance = d.x * d.x + d.z * d.z;
    // Squared distances order the same as real ones, so no root is needed: offsets 3 and 4 give
    // 25. On a tie the earlier child stays.
    if (distance < best) {
      best = distance;
      nearest = &sign;
    }
  }
  return nearest;
}
