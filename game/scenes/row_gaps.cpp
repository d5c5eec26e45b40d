/*
 * Finds the rows of a level that are too narrow to steer through. Solids turns obstacles and
 * targets too tough to break into boxes sorted along the track; NarrowRows groups neighbours into
 * rows, and WorstWidest tries the places of the moving ones, with Widest measuring each
 * arrangement. The grouping depends on the sort, and health and damage both depend on the saved
 * level, so one level can pass at one saved level and fail at another.
 */
#include "game/scenes/row_gaps.h"

#include <algorithm>
#include <cmath>

#include "game/run/damageable.h"
#include "game/run/drop_base.h"
#include "game/run/drop_base_recipe.h"
#include "game/run/move_obstacle.h"
#include "game/scenes/bridge_recipe.h"
#include "game/scenes/character_builder.h"

namespace {

constexpr float kRowHalf = LevelSettings::TRACK_HALF_WIDTH;
constexpr float kObstacleDepth = 0.8f;
constexpr float kCharacterDepth = 2 * CHARACTER_RADIUS;
constexpr float kSweepStep = 0.05f;
// Rails or a narrower deck would make a bridge a row of its own.
static_assert(BridgeLook::WIDTH >= 2 * kRowHalf, "a bridge narrower than the track must be checked as a row");

struct Solid {
  float x, half, front, back;
  bool moving;
  std::string name;
};

int HealthAt(const LevelSettings::Target& t, int savedLevel) {
  return t.progressive ? DropBase::ProgressiveHealth(static_cast<DropType>(t.drop), savedLevel + t.levelChangedToHealth)
                       : t.health;
}

std::vector<Solid> Solids(const LevelSettings& l, int savedLevel) {
  std::vector<Solid> solids;
  for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
    const auto& o = l.obstacles[i];
    solids.push_back({o.x, o.width / 2, o.z - kObstacleDepth / 2, o.z + kObstacleDepth / 2, o.moving,
                      "obstacles[" + std::to_string(i) + "]"});
  }
  // At saved level 0 this is 3 × 4 = 12: a target of 12 health is broken in time and left out, one
  // of 13 stands as a solid.
  const float breakable = RowGaps::VOLLEYS_IN_TIME * RowGaps::TunedDamage(savedLevel);
  for (std::size_t i = 0; i < l.targets.size(); ++i) {
    const auto& t = l.targets[i];
    if (static_cast<float>(HealthAt(t, savedLevel)) <= breakable) continue;
    solids.push_back({t.x, TargetLook::WIDTH / 2, t.z - TargetLook::TRIGGER_DEPTH / 2,
                      t.z + TargetLook::TRIGGER_DEPTH / 2, t.moving, "targets[" + std::to_string(i) + "]"});
  }
  // NarrowRows compares each solid just with the row before it, which works only in order of front
  // edges.
  std::sort(solids.begin(), solids.end(), [](const Solid& a, const Solid& b) { return a.front < b.front; });
  return solids;
}

// The widest stretch across the track that no solid of `row` covers, each at its x.
float Widest(const std::vector<Solid>& row) {
  std::vector<std::pair<float, float>> spans;
  for (const Solid& s : row) spans.emplace_back(s.x - s.half, s.x + s.half);
  std::sort(spans.begin(), spans.end());
  float edge = -kRowHalf, widest = 0;
  for (const auto& [from, to] : spans) {
    widest = std::max(widest, from - edge);
    // The maximum keeps an overlapped shorter span from pulling the edge back: after 0 to 2, a
    // span of 0.5 to 1 leaves it at 2.
    edge = std::max(edge, to);
  }
  return std::max(widest, kRowHalf - edge);
}

// The narrowest widest way over every place the moving solids from `next` on may be at.
float WorstWidest(std::vector<Solid>& row, std::size_t next) {
  while (next < row.size() && !row[next].moving) ++next;
  // With no moving solid left to place, the arrangement is complete and can be measured.
  if (next == row.size()) return Widest(row);
  float worst = 2 * kRowHalf;
  const float from = MoveObstacle::MIN_X, to = MoveObstacle::MAX_X;
  const int steps = static_cast<int>(std::lround((to - from) / kSweepStep));
  for (int k = 0; k <= steps; ++k) {
    // Changes the caller's row in place, but only x; the depths and names NarrowRows reads
    // afterwards stay intact. Each further moving solid multiplies the arrangements by steps + 1.
    row[next].x = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
    worst = std::min(worst, WorstWidest(row, next + 1));
  }
  return worst;
}

}  // namespace

float RowGaps::NeededGap() { return 2 * CHARACTER_RADIUS + 2 * SIDE_MARGIN; }

float RowGaps::TunedDamage(int savedLevel) { return 4.0f + 0.16f * static_cast<float>(savedLevel); }

std::vector<NarrowRow> NarrowRows(const LevelSettings& level, int savedLevel) {
  std::vector<NarrowRow> narrow;
  const std::vector<Solid> solids = Solids(level, savedLevel);
  for (std::size_t first = 0; first < solids.size();) {
    std::vector<Solid> row{solids[first]};
    float back = solids[first].back;
    std::size_t last = first + 1;
    for (; last < solids.size() && solids[last].front - back < kCharacterDepth; ++last) {
      row.push_back(solids[last]);
      // The furthest back so far counts, so a long solid still holds later ones in the row after a
      // shorter one has ended.
      back = std::max(back, solids[last].back);
    }
    const float widest = WorstWidest(row, 0);
    // The small tolerance lets a gap of exactly the needed width pass despite float rounding.
    if (widest < RowGaps::NeededGap() - 1e-4f) {
      NarrowRow r{row.front().front, back, widest, {}};
      for (const Solid& s : row) r.solids += (r.solids.empty() ? "" : ", ") + s.name;
      narrow.push_back(r);
    }
    first = last;
  }
  return narrow;
}
