#pragma once
#include <string>
#include <vector>

#include "game/scenes/level_file.h"

// The way through each row of solids on a track. What counts as a solid, and what as a row:
// - a standing obstacle, as wide as its box and 0.8 deep;
// - a moving obstacle, at the place of its sweep that leaves the narrowest way (it may be there
//   when the character arrives);
// - a target that still stands when the character reaches it: one whose health at the saved level
//   is more than VOLLEYS_IN_TIME volleys of the damage the levels are tuned to (TunedDamage), 1.6
//   wide and as deep as its touch trigger; a moving one at its worst place, as above;
// - a bridge spans the whole track and has no rails, so it narrows nothing;
// - gates and coins are passed through, never solids.
// A row is the solids whose depths come closer along the track than the character is deep: there
// is no room to steer between them lengthwise, so they must be passed side by side. A row needs a
// gap of the character's width plus SIDE_MARGIN on each side between two solids or a solid and the
// track's edge.
struct RowGaps {
  static constexpr float SIDE_MARGIN = 0.3f;
  static constexpr float VOLLEYS_IN_TIME = 3.0f;
  static float NeededGap();
  // The damage of one bullet at `savedLevel` the levels are tuned to: the start's 4 and the
  // upgrades a fair player buys on the way.
  static float TunedDamage(int savedLevel);
};

struct NarrowRow {
  float fromZ = 0, toZ = 0;
  float widest = 0;    // the widest way through, across
  std::string solids;  // the entries that make it, "obstacles[2], targets[5]"
};

// Every row of `level`, played at `savedLevel`, whose widest way through is narrower than
// RowGaps::NeededGap().
std::vector<NarrowRow> NarrowRows(const LevelSettings& level, int savedLevel);
