#include "game/scenes/row_gaps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/flow/initializer_after_load.h"
#include "game/scenes/content_check.h"

namespace {

using Obstacle = LevelSettings::Obstacle;
using Target = LevelSettings::Target;

// A block from the left edge to x -0.8: every case below puts its other solids to its right.
const Obstacle kLeftBlock{-2.3f, 20, 3.0f, false};

Target Fixed(float x, float z, int health) {
  Target t;
  t.x = x, t.z = z, t.progressive = false, t.dropAmount = 5, t.health = health;
  return t;
}

TEST(RowGaps, ARowNeedsTheCharactersWidthAndAMarginEachSide) {
  ASSERT_FLOAT_EQ(RowGaps::NeededGap(), 1.6f);
  struct Case {
    const char* name;
    std::vector<Obstacle> obstacles;
    std::vector<Target> targets;
    float widest;  // of the one narrow row; 0: no row is narrow
  };
  const Case cases[] = {
      {"a gap of 1.5 between blocks", {kLeftBlock, {2.25f, 20, 3.1f}}, {}, 1.5f},
      {"a gap of 1.6 is enough", {kLeftBlock, {2.3f, 20, 3.0f}}, {}, 0},
      // Closer along the track than the character is deep: no steering between them, one row.
      {"blocks 1.5 apart lengthwise", {kLeftBlock, {2.25f, 21.5f, 3.1f}}, {}, 1.5f},
      {"blocks 2 apart lengthwise are two rows", {kLeftBlock, {2.25f, 22.0f, 3.1f}}, {}, 0},
      // It starts clear of the way, but its sweep takes it to the middle of the 4.4 left.
      {"a patrol at its worst place", {{-2.2f, 20, 3.2f}, {2.5f, 20, 1.4f, true}}, {}, 1.5f},
      {"a sturdy target stands in the way", {kLeftBlock}, {Fixed(1.5f, 20, 100)}, 1.5f},
      {"a target broken in time does not", {kLeftBlock}, {Fixed(1.5f, 20, 10)}, 0},
  };
  for (const Case& c : cases) {
    LevelSettings level;
    level.obstacles = c.obstacles;
    level.targets = c.targets;
    const std::vector<NarrowRow> rows = NarrowRows(level, 1);
    if (c.widest == 0) {
      EXPECT_TRUE(rows.empty()) << c.name << ": " << (rows.empty() ? "" : rows[0].solids);
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_NEAR(rows[0].widest, c.widest, 0.03f) << c.name;
    EXPECT_EQ(std::count(rows[0].solids.begin(), rows[0].solids.end(), '['), 2) << c.name << ": " << rows[0].solids;
  }
}

// What a run meets: each template at its own level, and the career past the last template, where each
// level is a fresh draw from the pool at the saved level it has by then.
TEST(RowGaps, EveryShippedLevelAndEveryDrawPastTheLastTemplateHasAWayThrough) {
  const engine::Resources content(engine::Resources::DefaultRoot());
  std::vector<LevelSettings> templates(InitializerAfterLoad::LAST_LEVEL_TEMPLATE + 1);
  for (int n = 1; n <= InitializerAfterLoad::LAST_LEVEL_TEMPLATE; ++n) {
    const auto text = content.LoadText(InitializerAfterLoad::LevelTemplatePath(n));
    ASSERT_TRUE(text) << n;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseLevel(*text, "Level_" + std::to_string(n), templates[n], errors)) << errors.front();
    for (const NarrowRow& r : NarrowRows(templates[n], n))
      ADD_FAILURE() << "level " << n << " at z " << r.fromZ << ": " << r.solids << " leave " << r.widest;
  }
  engine::Random random(11);
  for (int level = InitializerAfterLoad::LAST_LEVEL_TEMPLATE + 1; level <= 200; ++level) {
    const int n = InitializerAfterLoad::LevelTemplateNumber(level, random);
    const int saved = std::min(level, LAST_SAVED_LEVEL);
    for (const NarrowRow& r : NarrowRows(templates[n], saved))
      ADD_FAILURE() << "level " << level << " (template " << n << " at saved level " << saved << ") at z "
                    << r.fromZ << ": " << r.solids << " leave " << r.widest;
  }
}

}  // namespace
