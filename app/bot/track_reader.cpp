/*
 * Turns the live level into the plain TrackView the planner works from, and measures the gun's
 * rhythm along the way. Attach gathers references to the level's objects once and must come before
 * Read, which otherwise returns a default view. Each Read first updates the volley clock, then
 * takes the character's state, then walks the stored lists and skips whatever is gone or inactive.
 * The clock compares bullets with the previous call, so it depends on Read being called often
 * enough to see each throw.
 */
#include "app/bot/track_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/saturate.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/economy/inventory_manager.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/bullet.h"
#include "game/run/drop_base.h"
#include "game/run/gate.h"
#include "game/run/gun.h"
#include "game/run/level.h"
#include "game/run/money_item.h"
#include "game/run/move_obstacle.h"
#include "game/run/obstacle.h"
#include "game/run/player.h"
#include "game/save/player_save.h"

namespace bot {
namespace {

constexpr float kBody = 0.5f;
constexpr float kMoneyPickup = 2.0f;  // money a pick-up is reckoned to bring

template <typename T>
std::vector<engine::Ref<T>> All(engine::GameObject& root) {
  std::vector<engine::Ref<T>> out;
  for (T* t : root.GetComponentsInChildren<T>(true)) out.emplace_back(t);
  return out;
}

// Half the size of an object's box trigger along x and z, in world units.
glm::vec2 HalfBox(const engine::GameObject& object, glm::vec2 fallback) {
  // The first box trigger decides, whether or not it is enabled. The scale is taken without its
  // sign so that a mirrored object keeps a positive size: a box 2 wide at scale -0.5 gives 0.5.
  for (auto* box : object.GetComponents<engine::physics::BoxCollider>())
    if (box->isTrigger) {
      const glm::vec3 s = object.transform().lossyScale();
      return {box->size.x * std::abs(s.x) * 0.5f, box->size.z * std::abs(s.z) * 0.5f};
    }
  return fallback;
}

bool TriggerOn(const engine::GameObject& object) {
  for (auto* c : object.GetComponents<engine::physics::Collider>())
    if (c->isTrigger && c->enabled()) return true;
  return false;
}

// A disabled mover still reports its direction, but `moving` is false; without a mover the
// direction is 1.
int Patrol(const engine::GameObject& object, bool& moving) {
  const auto* mover = object.GetComponent<MoveObstacle>();
  moving = mover && mover->enabled();
  return mover ? mover->dir : 1;
}

// The z of the next unpaid plank's trigger; false when the bridge is paid.
bool NextPlankZ(const BridgeObstacle& b, float& z) {
  const auto i = static_cast<std::size_t>(b.plankIndex);
  if (b.plankIndex < 0 || i >= b.triggers.size() || !b.triggers[i]) return false;
  z = b.triggers[i]->transform().position().z;
  return true;
}

}  // namespace

void TrackReader::Attach(Level& level, Player& player) {
  level_ = &level;
  player_ = &player;
  gun_ = player.gun;
  auto& root = level.gameObject();
  obstacles_ = All<Obstacle>(root);
  targets_ = All<DropBase>(root);
  gates_ = All<Gate>(root);
  money_ = All<MoneyItem>(root);
  bridges_ = All<BridgeObstacle>(root);
  bullets_.clear();
  if (gun_)
    for (Bullet* b : gun_->gameObject().GetComponentsInChildren<Bullet>(true)) bullets_.emplace_back(b);
  // With all flags down, a bullet already active at the first Read counts as a fresh volley.
  flying_.assign(bullets_.size(), false);
  // The beat starts over, but volleysPerFireRate_ keeps the value measured before this call.
  lastVolley_ = -1.0f;
  clocked_ = false;
}

bool TrackReader::attached() const { return level_ && player_; }

// A volley is seen when at least one bullet turns active between two calls; several at once count
// as one. Volleys 0.4 s apart at a fire rate of 1.25 give 1 / (0.4 * 1.25) = 2 volleys per second
// for each unit of fire rate.
void TrackReader::ClockVolleys(float now) {
  bool volley = false;
  for (std::size_t i = 0; i < bullets_.size(); ++i) {
    const bool flying = bullets_[i] && bullets_[i]->gameObject().activeSelf();
    volley = volley || (flying && !flying_[i]);
    flying_[i] = flying;
  }
  if (!volley) return;
  const float rate = player_ ? player_->GetFireRate() : 0.0f;
  if (lastVolley_ >= 0.0f && rate > 0.0f) {
    const float interval = now - lastVolley_;
    // A gap outside this range leaves the measured factor alone, yet the volley still becomes the
    // start of the next interval.
    if (interval > 0.05f && interval < 5.0f) {
      volleysPerFireRate_ = 1.0f / (interval * rate);
      clocked_ = true;
    }
  }
  lastVolley_ = now;
}

RunState TrackReader::State() const {
  RunState s;
  if (InventoryManager::Instance) s.wood = InventoryManager::Instance->GetWood();
  if (player_) {
    s.fireRate = player_->GetFireRate();
    s.damage = player_->GetDamage();
  }
  if (gun_) s.bullets = gun_->bulletsShot;
  s.money = PlayerSave::GetMoney();
  s.woodWeight = WoodShort() > 0 ? 2.0f : 1.0f;
  return s;
}

// Negative when the wood carried more than covers the need. With 10 for the next level, a bridge
// ahead wanting 15 and 20 carried, the result is 5. A bridge drops out once its next unpaid plank
// is no longer ahead of the character.
int TrackReader::WoodShort() const {
  int need = level_ ? level_->WoodNeededForNextLevel : 0;
  const float z = player_ ? player_->transform().position().z : 0.0f;
  for (const auto& b : bridges_) {
    float plank = 0;
    if (b && NextPlankZ(*b, plank) && plank > z) need += std::max(0, b->totalWoodNeeded);
  }
  const int wood = InventoryManager::Instance ? InventoryManager::Instance->GetWood() : 0;
  return need - wood;
}

TrackView TrackReader::Read(float now) {
  TrackView v;
  if (!attached()) return v;
  // Must run before the volley rate is worked out below, since it may change volleysPerFireRate_.
  ClockVolleys(now);
  const glm::vec3 p = player_->transform().position();
  v.playerX = p.x;
  v.playerZ = p.z;
  const RunState state = State();
  v.woodWeight = state.woodWeight;
  v.moneyWeight = state.moneyWeight;
  v.gun.bullets = state.bullets;
  // Whole damage only, to match the integer health of targets: 4.7 counts as 4.
  v.gun.damagePerBullet = engine::SatTrunc(gun_ ? gun_->damage : state.damage);
  v.gun.volleysPerSecond = state.fireRate * volleysPerFireRate_;
  v.gun.atZ = p.z;
  if (clocked_ && v.gun.volleysPerSecond > 0.0f) {
    // The beat goes on from the last volley seen: the next one is due a whole number of periods on.
    const float period = 1.0f / v.gun.volleysPerSecond;
    // At 2 volleys per second the period is 0.5 s; 1.2 s after the last volley, 0.2 s of the
    // current period has passed and 0.3 s remains. Right at a volley the result is a full period,
    // not 0.
    v.gun.nextVolleyIn = period - std::fmod(std::max(0.0f, now - lastVolley_), period);
  }
  for (const auto& o : obstacles_) {
    if (!o || !o->gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = o->transform().position();
    const glm::vec2 half = HalfBox(o->gameObject(), {0.5f, 0.4f});
    Hazard h{at.x, at.z, half.x, half.y};
    h.dir = Patrol(o->gameObject(), h.moving);
    v.hazards.push_back(h);
  }
  for (const auto& t : targets_) {
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = t->transform().position();
    // A target whose triggers are all off is reported as collected. One with no health left but a
    // live trigger stays uncollected, so the planner can still value its drop.
    Target target{at.x, at.z, t->health, t->dropType == DropType::Wood, t->dropAmount, !TriggerOn(t->gameObject())};
    target.dir = Patrol(t->gameObject(), target.moving);
    v.targets.push_back(target);
  }
  for (const auto& g : gates_) {
    if (!g || g->triggered || !g->gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = g->transform().position();
    // A gate whose changeAmount is still 0 is valued by its MinRange instead.
    const int amount = g->changeAmount != 0 ? g->changeAmount : g->MinRange;
    v.prizes.push_back({at.x, at.z, HalfBox(g->gameObject(), {3.8f, 0.25f}).x,
                        GateValue(g->GateType, g->OperationType, amount, state)});
  }
  for (const auto& m : money_) {
    if (!m || !m->gameObject().activeInHierarchy()) continue;
    const glm::vec3 at = m->transform().position();
    v.prizes.push_back({at.x, at.z, HalfBox(m->gameObject(), {0.5f, 0.5f}).x, kMoneyPickup * state.moneyWeight});
  }
  return v;
}

// The first match wins, in the order obstacle, target, bridge. The boxes are widened by the body
// and a little slack: an obstacle without a box trigger matches within 1.2 units both across and
// along the track.
std::string TrackReader::Touching() const {
  if (!attached()) return "";
  const glm::vec3 p = player_->transform().position();
  auto near = [&](const engine::GameObject& o, glm::vec2 half) {
    const glm::vec3 at = o.transform().position();
    return std::abs(at.x - p.x) < half.x + kBody + 0.2f && std::abs(at.z - p.z) < half.y + kBody + 0.3f;
  };
  for (const auto& o : obstacles_)
    if (o && o->gameObject().activeInHierarchy() && near(o->gameObject(), HalfBox(o->gameObject(), {0.5f, 0.4f})))
      return "obstacle";
  for (const auto& t : targets_)
    if (t && t->health > 0 && t->gameObject().activeInHierarchy() && near(t->gameObject(), {0.8f, 0.5f}))
      return "target";
  // Bridges are matched along the track only, by the distance to the next unpaid plank; a paid
  // bridge never matches.
  for (const auto& b : bridges_) {
    float plank = 0;
    if (b && NextPlankZ(*b, plank) && std::abs(plank - p.z) < 2.5f) return "bridge";
  }
  return "";
}

}  // namespace bot
