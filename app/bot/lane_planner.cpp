#include "app/bot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/saturate.h"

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
  std::vector<bool> aims;  // the cell shoots at a standing target that it breaks in time
};

// Per line of fire across the track: from where the character can be shooting down it unbroken, and
// how many of those volleys the standing targets met so far along it take first.
struct Lines {
  std::vector<float> from;
  std::vector<int> owed;
  std::vector<int> owing;  // what this row's targets add once the row is passed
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

void CostTarget(Row& row, const TrackView& v, const Target& t, Lines& lines, const Motion& m) {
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
    const auto k = static_cast<std::size_t>(i);
    float& c = row.cost[k];
    if (!Breakable(t, v.gun, x, lines.from[k], m, lines.owed[k]))
      c += kDeadly;
    else if (off < kAim) {
      c -= value;
      row.aims[k] = true;
    }
    lines.owing[k] += VolleysNeeded(t, v.gun, x, m);
  }
}

// Seconds the steering takes to bring the character from `from` onto the line at `to`.
float SteerSeconds(float from, float to, const Motion& m) {
  const float gap = std::abs(to - from);
  return gap <= kSettle ? 0.0f : std::log(gap / kSettle) / m.sideRate;
}

Lines StartLines(const TrackView& v, const Motion& m) {
  Lines lines;
  const auto n = static_cast<std::size_t>(CellCount(m));
  lines.from.resize(n);
  lines.owed.assign(n, 0);
  lines.owing.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i)
    lines.from[i] = v.playerZ + m.runSpeed * SteerSeconds(v.playerX, CellX(static_cast<int>(i), m), m);
  return lines;
}

// Past a row: a line the character cannot hold through it starts again behind it; on the others the
// row's standing targets take their volleys before anything further along.
void PassRow(Lines& lines, const Row& row, const Motion& m) {
  const float behind = row.z + row.halfDepth + m.bodyRadius;
  for (std::size_t i = 0; i < lines.from.size(); ++i) {
    if (row.cost[i] >= kDeadly) {
      lines.from[i] = std::max(lines.from[i], behind);
      lines.owed[i] = 0;
    } else {
      lines.owed[i] += lines.owing[i];
    }
    lines.owing[i] = 0;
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
      rows.back().aims.assign(static_cast<std::size_t>(CellCount(m)), false);
    }
    rows.back().things.push_back(t);
    rows.back().halfDepth = std::max(rows.back().halfDepth, t.halfDepth + (t.z - rows.back().z));
  }
  Lines lines = StartLines(v, m);
  for (Row& row : rows) {
    for (int i = 0; i < CellCount(m); ++i)
      row.cost[static_cast<std::size_t>(i)] += kCentrePull * std::abs(CellX(i, m));
    for (const Thing& t : row.things) {
      if (t.kind == Thing::Hazard)
        CostHazard(row, v, v.hazards[static_cast<std::size_t>(t.index)], m);
      else if (t.kind == Thing::Target)
        CostTarget(row, v, v.targets[static_cast<std::size_t>(t.index)], lines, m);
      else {
        const Prize& p = v.prizes[static_cast<std::size_t>(t.index)];
        // Kept clear of by a margin when it hurts; met when it helps.
        Pay(row, p.x, p.halfWidth + m.bodyRadius + (p.value < 0.0f ? m.safety : 0.0f), p.value, m);
      }
    }
    PassRow(lines, row, m);
  }
  return rows;
}

// The best of `next` within `reach` of each cell. A move that needs more than half the reach is
// charged a little: the steering settles late, so of two equal plans the one that moves early wins.
std::vector<float> BestWithin(const std::vector<float>& next, float reach) {
  constexpr float kTight = 1.0f;
  const int n = static_cast<int>(next.size());
  const int w = static_cast<int>(std::floor(std::min(reach, 100.0f) / kCell + 1e-4f));
  const int easy = w / 2;
  std::vector<float> best(next.size());
  for (int i = 0; i < n; ++i) {
    float b = std::numeric_limits<float>::max();
    for (int j = std::max(0, i - w); j <= std::min(n - 1, i + w); ++j)
      b = std::min(b, next[static_cast<std::size_t>(j)] + (std::abs(j - i) > easy ? kTight : 0.0f));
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

int VolleysNeeded(const Target& t, const Shooter& gun, float x, const Motion& m) {
  if (t.health <= 0) return 0;
  const float offsets[3] = {0.0f, -m.muzzleSpread, m.muzzleSpread};
  int hits = 0;
  for (int b = 0; b < std::clamp(gun.bullets, 1, 3); ++b)
    if (std::abs(x + offsets[b] - t.x) < m.targetHalfWidth + kBulletRadius) ++hits;
  const int perVolley = engine::SatMul(hits, gun.damagePerBullet);
  if (perVolley <= 0) return 0;
  return t.health / perVolley + (t.health % perVolley != 0 ? 1 : 0);
}

namespace {

// Volleys thrown from `a` to `b` seconds after the character was at the gun's `atZ`.
int VolleysBetween(const Shooter& gun, float a, float b) {
  if (b <= a) return 0;
  if (gun.nextVolleyIn < 0.0f) return engine::SatTrunc(std::floor((b - a) * gun.volleysPerSecond));
  // On the beat: the throws that fall inside the window.
  const float period = 1.0f / gun.volleysPerSecond;
  const float first = std::max(0.0f, std::ceil((a - gun.nextVolleyIn) / period - 1e-4f));
  const float last = std::floor((b - gun.nextVolleyIn) / period + 1e-4f);
  return std::max(0, engine::SatAdd(engine::SatTrunc(last - first), 1));
}

}  // namespace

bool Breakable(const Target& t, const Shooter& gun, float x, float fromZ, const Motion& m, int owedVolleys) {
  if (t.health <= 0) return true;
  const int needed = VolleysNeeded(t, gun, x, m);
  if (needed <= 0 || gun.volleysPerSecond <= 0.0f) return false;
  const float start = fromZ + m.runSpeed * kAlignSeconds;
  const float contact = (t.z - m.targetHalfDepth - m.bodyRadius - start) / m.runSpeed;
  const float flight = (t.z - kTargetFace - start - m.muzzleAhead) / m.bulletSpeed;
  const float lastShot = (contact - 0.05f - flight) / (1.0f - m.runSpeed / m.bulletSpeed);
  if (lastShot <= 0.0f) return false;
  const float startTime = (start - gun.atZ) / m.runSpeed;
  return VolleysBetween(gun, startTime, startTime + lastShot) >= engine::SatAdd(needed, owedVolleys);
}

namespace {

float Gap(const Row& row, const Row& next, const Motion& m) {
  return (next.z - next.halfDepth) - (row.z + row.halfDepth) - 2.0f * m.bodyRadius;
}

// The cell within `reach` of cell `from` that costs least, keeping the lane on ties.
int BestFrom(const std::vector<float>& value, int from, float reach, const Motion& m) {
  const int w = static_cast<int>(std::floor(std::min(reach, 2.0f * m.maxX) / kCell + 1e-4f));
  int choice = from;
  float bestCost = std::numeric_limits<float>::max();
  for (int i = std::max(0, from - w); i <= std::min(CellCount(m) - 1, from + w); ++i) {
    const float c = value[static_cast<std::size_t>(i)] + kMovePenalty * kCell * static_cast<float>(std::abs(i - from));
    if (c < bestCost) {
      bestCost = c;
      choice = i;
    }
  }
  return choice;
}

// A shot needs the character on its line early: when the best path aims at a standing target
// further on, and holding that line from now on costs nothing on the way, take the line now.
int AimEarly(const std::vector<Row>& rows, const std::vector<std::vector<float>>& values, int choice, float playerX,
             float reach, const Motion& m) {
  constexpr float kSlack = 0.5f;
  int at = choice;
  float pathCost = 0.0f;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) at = BestFrom(values[r], at, Reach(Gap(rows[r - 1], rows[r], m), m), m);
    const auto k = static_cast<std::size_t>(at);
    if (rows[r].aims[k]) {
      float held = 0.0f;
      for (std::size_t q = 0; q < r; ++q) held += rows[q].cost[k];
      const bool inReach = std::abs(CellX(at, m) - playerX) <= reach + kCell * 0.5f;
      return inReach && held <= pathCost + kSlack ? at : choice;
    }
    pathCost += rows[r].cost[k];
  }
  return choice;
}

// Where the steering puts a character now at x0, heading for `aim`, when it reaches z.
float SteeredX(const TrackView& v, float aim, float z, const Motion& m) {
  const float t = std::max(0.0f, z - v.playerZ) / m.runSpeed;
  return aim + (v.playerX - aim) * std::exp(-m.sideRate * t);
}

int CellAt(float x, const Motion& m) {
  return std::clamp(static_cast<int>(std::lround((x + m.maxX) / kCell)), 0, CellCount(m) - 1);
}

// The steering closes its gap in proportion, so a finger on the next row's cell moves the character
// slowly, and a way through a few rows on that needs the whole width is met too late. Aim instead at
// the best path's cell furthest on (within a short horizon) that, heading there from now, passes every
// row before it off anything deadly and for about what the path costs.
float AimAhead(const std::vector<Row>& rows, const std::vector<std::vector<float>>& values, int choice,
               const TrackView& v, const Motion& m) {
  constexpr float kHorizon = 14.0f;
  constexpr float kSlack = 0.5f;
  std::vector<int> path{choice};
  for (std::size_t r = 1; r < rows.size() && rows[r].z - v.playerZ < kHorizon; ++r)
    path.push_back(BestFrom(values[r], path.back(), Reach(Gap(rows[r - 1], rows[r], m), m), m));
  for (std::size_t k = path.size() - 1; k > 0; --k) {
    if (path[k] == choice) continue;
    const float aim = CellX(path[k], m);
    bool safe = true;
    float cost = 0.0f, planned = 0.0f;
    for (std::size_t r = 0; r <= k && safe; ++r) {
      const Row& row = rows[r];
      const float reachAt = row.z - row.halfDepth - m.bodyRadius;
      const float leaveAt = row.z + row.halfDepth + m.bodyRadius;
      for (float z : {reachAt, row.z, leaveAt})
        safe = safe && row.cost[static_cast<std::size_t>(CellAt(SteeredX(v, aim, z, m), m))] < kDeadly;
      cost += row.cost[static_cast<std::size_t>(CellAt(SteeredX(v, aim, row.z, m), m))];
      planned += row.cost[static_cast<std::size_t>(path[r])];
    }
    if (safe && cost <= planned + kSlack) return aim;
  }
  return CellX(choice, m);
}

}  // namespace

float ChooseLane(const TrackView& v, const Motion& m, float lookahead) {
  const std::vector<Row> rows = Rows(v, m, lookahead);
  if (rows.empty()) return std::clamp(v.playerX, -m.maxX, m.maxX);
  // values[r]: the least cost from row r to the end, per cell of row r.
  std::vector<std::vector<float>> values(rows.size());
  values.back() = rows.back().cost;
  for (int r = static_cast<int>(rows.size()) - 2; r >= 0; --r) {
    const auto i = static_cast<std::size_t>(r);
    const std::vector<float> best = BestWithin(values[i + 1], Reach(Gap(rows[i], rows[i + 1], m), m));
    values[i].resize(best.size());
    for (std::size_t c = 0; c < best.size(); ++c) values[i][c] = rows[i].cost[c] + best[c];
  }
  const std::vector<float>& value = values.front();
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
  if (best(true, choice) >= kDeadly) {
    best(false, choice);
    return CellX(choice, m);
  }
  choice = AimEarly(rows, values, choice, v.playerX, reach, m);
  return AimAhead(rows, values, choice, v, m);
}

}  // namespace bot
