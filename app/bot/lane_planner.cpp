#include "app/bot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace bot {
namespace {

constexpr float kCell = 0.1f;
constexpr float kDeadly = 1e6f;
constexpr float kBulletRadius = 0.2f;
constexpr float kTargetFace = 0.3f;      // from a target's centre to the face the bullets meet
constexpr float kAlignSeconds = 0.15f;   // before the bullets fly down a newly chosen line
constexpr float kSettle = 0.15f;         // sideways gap still open when a move counts as done
constexpr float kRowGap = 0.5f;          // things closer than this along the track share a row
constexpr float kMovePenalty = 0.02f;    // per unit of sideways movement, so ties keep the lane
constexpr float kCentrePull = 0.005f;    // per unit off centre, so ties keep options open
constexpr float kAim = 0.4f;             // off a target's centre, where every bullet of a volley meets it
constexpr float kPatrolDoubt = 0.1f;     // extra room per second of prediction for moving things

struct Thing {
  enum Kind { Hazard, Target, Prize } kind;
  int index;
  float z;
  float halfDepth;
};

struct Row {
  float z = 0, halfDepth = 0;
  std::vector<Thing> things;
  std::vector<float> cost;
};

int CellCount(const Motion& m) { return static_cast<int>(std::lround(2.0f * m.maxX / kCell)) + 1; }
float CellX(int i, const Motion& m) { return -m.maxX + static_cast<float>(i) * kCell; }

// The sideways distance the steering covers while running `dz` forward.
float Reach(float dz, const Motion& m) {
  if (dz <= 0.0f) return 0.0f;
  return kSettle * (std::exp(m.sideRate * dz / m.runSpeed) - 1.0f);
}

void Block(Row& row, float from, float to, const Motion& m) {
  for (int i = 0; i < CellCount(m); ++i) {
    const float x = CellX(i, m);
    if (x > from && x < to) row.cost[static_cast<std::size_t>(i)] += kDeadly;
  }
}

void Pay(Row& row, float centre, float halfWidth, float value, const Motion& m) {
  for (int i = 0; i < CellCount(m); ++i)
    if (std::abs(CellX(i, m) - centre) < halfWidth) row.cost[static_cast<std::size_t>(i)] -= value;
}

// Blocks where a thing of `halfWidth` is, or patrols to, while the character is beside it.
void BlockPatrol(Row& row, const TrackView& v, float x, int dir, float z, float halfDepth, float halfWidth,
                 const Motion& m) {
  const float enter = std::max(0.0f, (z - halfDepth - m.bodyRadius - v.playerZ) / m.runSpeed);
  const float leave = std::max(enter, (z + halfDepth + m.bodyRadius - v.playerZ) / m.runSpeed);
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (int k = 0; k <= 4; ++k) {
    const float at = PatrolX(x, dir, enter + (leave - enter) * static_cast<float>(k) / 4.0f, m);
    lo = std::min(lo, at);
    hi = std::max(hi, at);
  }
  const float room = halfWidth + m.bodyRadius + m.safety + kPatrolDoubt * leave;
  Block(row, lo - room, hi + room, m);
}

void CostHazard(Row& row, const TrackView& v, const Hazard& h, const Motion& m) {
  if (h.moving) {
    BlockPatrol(row, v, h.x, h.dir, h.z, h.halfDepth, h.halfWidth, m);
    return;
  }
  const float room = h.halfWidth + m.bodyRadius + m.safety;
  Block(row, h.x - room, h.x + room, m);
}

void CostTarget(Row& row, const TrackView& v, const Target& t, float fromZ, const Motion& m) {
  if (t.collected) return;
  const float value = static_cast<float>(t.drop) * (t.wood ? v.woodWeight : v.moneyWeight);
  const float touch = m.targetHalfWidth + m.bodyRadius;
  if (t.health <= 0) {
    Pay(row, t.x, touch - kCell, value, m);
    return;
  }
  if (t.moving) {
    BlockPatrol(row, v, t.x, t.dir, t.z, m.targetHalfDepth, m.targetHalfWidth, m);
    return;
  }
  for (int i = 0; i < CellCount(m); ++i) {
    const float x = CellX(i, m);
    const float off = std::abs(x - t.x);
    if (off >= touch + m.safety) continue;
    float& c = row.cost[static_cast<std::size_t>(i)];
    if (!Breakable(t, v.gun, x, fromZ, m))
      c += kDeadly;
    else if (off < kAim)
      c -= value;
  }
}

std::vector<Row> Rows(const TrackView& v, const Motion& m, float lookahead) {
  std::vector<Thing> things;
  auto ahead = [&](float z, float halfDepth) {
    return z + halfDepth + m.bodyRadius > v.playerZ && z - halfDepth < v.playerZ + lookahead;
  };
  for (std::size_t i = 0; i < v.hazards.size(); ++i)
    if (ahead(v.hazards[i].z, v.hazards[i].halfDepth))
      things.push_back({Thing::Hazard, static_cast<int>(i), v.hazards[i].z, v.hazards[i].halfDepth});
  for (std::size_t i = 0; i < v.targets.size(); ++i)
    if (!v.targets[i].collected && ahead(v.targets[i].z, m.targetHalfDepth))
      things.push_back({Thing::Target, static_cast<int>(i), v.targets[i].z, m.targetHalfDepth});
  for (std::size_t i = 0; i < v.prizes.size(); ++i)
    if (v.prizes[i].value != 0.0f && ahead(v.prizes[i].z, 0.25f))
      things.push_back({Thing::Prize, static_cast<int>(i), v.prizes[i].z, 0.25f});
  std::sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.z < b.z; });

  std::vector<Row> rows;
  for (const Thing& t : things) {
    if (rows.empty() || t.z - rows.back().z > kRowGap) {
      rows.emplace_back();
      rows.back().z = t.z;
      rows.back().cost.assign(static_cast<std::size_t>(CellCount(m)), 0.0f);
    }
    rows.back().things.push_back(t);
    rows.back().halfDepth = std::max(rows.back().halfDepth, t.halfDepth + (t.z - rows.back().z));
  }
  float fromZ = v.playerZ;
  for (Row& row : rows) {
    for (int i = 0; i < CellCount(m); ++i)
      row.cost[static_cast<std::size_t>(i)] += kCentrePull * std::abs(CellX(i, m));
    for (const Thing& t : row.things) {
      if (t.kind == Thing::Hazard)
        CostHazard(row, v, v.hazards[static_cast<std::size_t>(t.index)], m);
      else if (t.kind == Thing::Target)
        CostTarget(row, v, v.targets[static_cast<std::size_t>(t.index)], fromZ, m);
      else {
        const Prize& p = v.prizes[static_cast<std::size_t>(t.index)];
        // Kept clear of by a margin when it hurts; met when it helps.
        Pay(row, p.x, p.halfWidth + m.bodyRadius + (p.value < 0.0f ? m.safety : 0.0f), p.value, m);
      }
    }
    // Only rows that decide the lane end the aim at what follows; gates and pick-ups leave it.
    const bool steers = std::any_of(row.things.begin(), row.things.end(), [](const Thing& t) { return t.kind != Thing::Prize; });
    if (steers) fromZ = std::max(fromZ, row.z + row.halfDepth + m.bodyRadius);
  }
  return rows;
}

// The best of `next` within `reach` of each cell.
std::vector<float> BestWithin(const std::vector<float>& next, float reach) {
  const int n = static_cast<int>(next.size());
  const int w = static_cast<int>(std::floor(reach / kCell + 1e-4f));
  std::vector<float> best(next.size());
  for (int i = 0; i < n; ++i) {
    float b = next[static_cast<std::size_t>(i)];
    for (int j = std::max(0, i - w); j <= std::min(n - 1, i + w); ++j) b = std::min(b, next[static_cast<std::size_t>(j)]);
    best[static_cast<std::size_t>(i)] = b;
  }
  return best;
}

}  // namespace

float ScreenXFor(float x, float screenWidth, const Motion& m) {
  const float half = screenWidth * 0.5f;
  return half + std::clamp(x / m.maxX, -1.0f, 1.0f) * half * 0.5f;
}

float PatrolX(float x, int dir, float t, const Motion& m) {
  const float span = 2.0f * m.patrolLimit;
  float u = std::fmod(std::clamp(x, -m.patrolLimit, m.patrolLimit) + m.patrolLimit +
                          static_cast<float>(dir < 0 ? -1 : 1) * m.patrolSpeed * t,
                      2.0f * span);
  if (u < 0.0f) u += 2.0f * span;
  if (u > span) u = 2.0f * span - u;
  return u - m.patrolLimit;
}

bool Breakable(const Target& t, const Shooter& gun, float x, float fromZ, const Motion& m) {
  if (t.health <= 0) return true;
  const float offsets[3] = {0.0f, -m.muzzleSpread, m.muzzleSpread};
  int hits = 0;
  for (int b = 0; b < std::clamp(gun.bullets, 1, 3); ++b)
    if (std::abs(x + offsets[b] - t.x) < m.targetHalfWidth + kBulletRadius) ++hits;
  const int perVolley = hits * gun.damagePerBullet;
  if (perVolley <= 0 || gun.volleysPerSecond <= 0.0f) return false;
  const int needed = (t.health + perVolley - 1) / perVolley;
  const float start = fromZ + m.runSpeed * kAlignSeconds;
  const float contact = (t.z - m.targetHalfDepth - m.bodyRadius - start) / m.runSpeed;
  const float flight = (t.z - kTargetFace - start - m.muzzleAhead) / m.bulletSpeed;
  const float lastShot = (contact - 0.05f - flight) / (1.0f - m.runSpeed / m.bulletSpeed);
  if (lastShot <= 0.0f) return false;
  // The phase of the throws is unknown: count the fewest volleys such a window can hold.
  return static_cast<int>(std::floor(lastShot * gun.volleysPerSecond)) >= needed;
}

float ChooseLane(const TrackView& v, const Motion& m, float lookahead) {
  const std::vector<Row> rows = Rows(v, m, lookahead);
  if (rows.empty()) return std::clamp(v.playerX, -m.maxX, m.maxX);
  std::vector<float> value = rows.back().cost;
  for (int r = static_cast<int>(rows.size()) - 2; r >= 0; --r) {
    const Row& row = rows[static_cast<std::size_t>(r)];
    const Row& next = rows[static_cast<std::size_t>(r) + 1];
    const float gap = (next.z - next.halfDepth) - (row.z + row.halfDepth) - 2.0f * m.bodyRadius;
    const std::vector<float> best = BestWithin(value, Reach(gap, m));
    for (std::size_t i = 0; i < value.size(); ++i) value[i] = row.cost[i] + best[i];
  }
  const float reach = Reach(rows.front().z - rows.front().halfDepth - m.bodyRadius - v.playerZ, m);
  auto best = [&](bool withinReach, int& choice) {
    float bestCost = std::numeric_limits<float>::max();
    for (int i = 0; i < CellCount(m); ++i) {
      const float moved = std::abs(CellX(i, m) - v.playerX);
      if (withinReach && moved > reach + kCell * 0.5f) continue;
      const float c = value[static_cast<std::size_t>(i)] + kMovePenalty * moved;
      if (c < bestCost) {
        bestCost = c;
        choice = i;
      }
    }
    return bestCost;
  };
  int choice = std::clamp(static_cast<int>(std::lround((v.playerX + m.maxX) / kCell)), 0, CellCount(m) - 1);
  // When nothing in reach is safe, the whole track: the steering may yet make it.
  if (best(true, choice) >= kDeadly) best(false, choice);
  return CellX(choice, m);
}

}  // namespace bot
