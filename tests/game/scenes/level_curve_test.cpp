// The shipped levels as a course: every kind of gate and target the game has is met, each first in
// a level of the teaching stretch, and the ones taught last each in a level of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/flow/initializer_after_load.h"
#include "game/run/gate_type.h"
#include "game/scenes/level_file.h"

namespace {

// Gives each gate, target and obstacle of a level a name. A set is used so a kind that stands ten
// times in a level counts once. The names must match, letter for letter, the lists in the test
// below.
std::set<std::string> KindsOf(const LevelSettings& l) {
  std::set<std::string> kinds;
  for (const auto& g : l.gates) {
    const auto type = static_cast<GateType>(g.type);
    // Volley gates are named by type alone, whatever operation the file gives them: a Wood gate
    // with Add becomes "Wood Add", a TripleShot gate just "TripleShot".
    const bool volley = type == GateType::DoubleShot || type == GateType::TripleShot;
    kinds.insert(std::string(EnumName(type)) +
                 (volley ? "" : " " + std::string(EnumName(static_cast<OperationType>(g.operation)))));
  }
  // One target can bring three kinds at once: a moving wood target that is not progressive adds
  // "wood target", "moving target" and "fixed-value target".
  for (const auto& t : l.targets) {
    kinds.insert(t.drop == 0 ? "money target" : "wood target");
    if (t.moving) kinds.insert("moving target");
    if (!t.progressive) kinds.insert("fixed-value target");
  }
  if (std::any_of(l.obstacles.begin(), l.obstacles.end(), [](const auto& o) { return o.moving; }))
    kinds.insert("patrol");
  return kinds;
}

TEST(LevelCurve, EveryKindIsTaughtEarlyAndTheLastOnesEachInALevelOfItsOwn) {
  const engine::Resources content(engine::Resources::DefaultRoot());
  std::map<std::string, int> first;
  std::map<int, std::set<std::string>> taught;
  // Levels are read in rising order because emplace keeps the first number it is given. A kind met
  // in levels 2 and 5 stays at 2 and is not added to taught[5].
  for (int n = 1; n <= InitializerAfterLoad::LAST_LEVEL_TEMPLATE; ++n) {
    const auto text = content.LoadText(InitializerAfterLoad::LevelTemplatePath(n));
    ASSERT_TRUE(text) << n;
    LevelSettings level;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseLevel(*text, "Level_" + std::to_string(n), level, errors)) << errors.front();
    for (const std::string& kind : KindsOf(level))
      if (first.emplace(kind, n).second) taught[n].insert(kind);
  }
  std::vector<std::string> all = {"wood target", "money target", "moving target", "fixed-value target", "patrol",
                                  "DoubleShot", "TripleShot"};
  for (const char* type : {"FireRate", "Wood", "Money", "Damage"})
    for (const char* op : {"Add", "Subtract", "Multiply", "Divide"}) all.push_back(std::string(type) + " " + op);
  for (const std::string& kind : all) {
    // The count is asserted before first[kind] is read: operator[] would add a missing kind as
    // level 0, which could pass for an early level.
    ASSERT_EQ(first.count(kind), 1u) << kind << " is in no shipped level";
    EXPECT_LT(first[kind], InitializerAfterLoad::FIRST_REPLAY_TEMPLATE) << kind;
  }
  for (const char* kind : {"Money Multiply", "Money Subtract", "Money Divide", "FireRate Multiply", "FireRate Divide",
                           "Wood Divide", "fixed-value target"}) {
    // Size 1 means this is the only new kind in its level; kinds met in earlier levels may stand
    // there too.
    const std::set<std::string>& alone = taught[first[kind]];
    EXPECT_EQ(alone.size(), 1u) << kind << " is taught at level " << first[kind] << " beside "
                                << *alone.rbegin();
  }
}

}  // namespace
