/*
 * Turns the signs under an island object into plain records, picks the one to spend wood on and
 * gives the stick direction that walks to it. ReadSigns copies positions and costs, so its list is
 * a snapshot that goes stale as wood is paid. ChooseSign returns an index into that same list, and
 * the chosen entry's position can serve as the goal for StickToward. Nothing is kept between
 * calls.
 */
#include "app/bot/island_route.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/upgradable_data.h"
#include "game/economy/unlockable_sign.h"

namespace bot {
namespace {

int Rank(const Sign& s) {
  switch (s.kind) {
    case Sign::Item: return 0;
    case Sign::StartingWood: return 1;
    case Sign::OfflineEarnings: return 2;
  }
  return 3;
}

bool SignTriggerOn(const engine::GameObject& object) {
  for (auto* c : object.GetComponents<engine::physics::Collider>())
    if (c->isTrigger && c->enabled()) return true;
  return false;
}

glm::vec2 Ground(const engine::GameObject& object) {
  const glm::vec3 p = object.transform().position();
  return {p.x, p.z};
}

}  // namespace

int ChooseSign(const std::vector<Sign>& signs) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(signs.size()); ++i) {
    const Sign& s = signs[static_cast<std::size_t>(i)];
    // An item with nothing left to pay is passed over even when open, while a bonus sign at cost 0
    // stays a candidate.
    if (!s.open || (s.kind == Sign::Item && s.cost <= 0)) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const Sign& b = signs[static_cast<std::size_t>(best)];
    // Cost only decides within a rank: an item at 50 beats a starting-wood sign at 5. On a full
    // tie the earlier sign stays.
    if (Rank(s) < Rank(b) || (Rank(s) == Rank(b) && s.cost < b.cost)) best = i;
  }
  return best;
}

glm::vec2 StickToward(glm::vec2 from, glm::vec2 to, float arrive) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  // The second test keeps a zero length out of the division when `arrive` is negative.
  if (length <= arrive || length <= 0.0f) return glm::vec2(0.0f);
  return d / length;
}

std::vector<Sign> ReadSigns(const engine::GameObject& island) {
  std::vector<Sign> out;
  for (const UnlockableSign* u : island.GetComponentsInChildren<UnlockableSign>()) {
    Sign s{Sign::Item, Ground(u->gameObject()), u->currCost, !u->isUnlocked && SignTriggerOn(u->gameObject())};
    out.push_back(s);
  }
  for (const BonusSign* b : island.GetComponentsInChildren<BonusSign>()) {
    // A bonus sign without data counts as starting wood.
    const bool wood = !b->data || b->data->UpgradeType == BonusType::BonusWood;
    out.push_back({wood ? Sign::StartingWood : Sign::OfflineEarnings, Ground(b->gameObject()), b->currCost,
                   SignTriggerOn(b->gameObject())});
  }
  return out;
}

}  // namespace bot
