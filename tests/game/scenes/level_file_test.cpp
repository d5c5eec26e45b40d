/*
 * Feeds level texts to ParseLevel and checks both outcomes: a good text fills LevelSettings, a
 * faulty one is refused with a message that says where the fault is. The rule cases are made from
 * the good text by swapping one fragment, so that text has to parse by itself before a refusal can
 * be blamed on the swap. Texts with broken syntax or the wrong top level are written out whole,
 * since they fail before there are fields to check.
 */
#include "game/scenes/level_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char* kGood = R"({
  "WoodNeededForNextLevel": 12, "finishZ": 80, "islandSpawnPoint": [0, 0, 100],
  "floors": [{"from": -10, "to": 40}, {"from": 50, "to": 90}],
  "gates": [{"x": -1.9, "z": 20, "type": "FireRate", "operation": "Add", "amount": 10, "width": 3.8},
            {"x": 0, "z": 25, "type": "Wood", "operation": "Add", "amount": 5}],
  "targets": [{"x": 1.9, "z": 30, "drop": "Wood", "levelChangedToHealth": 2},
              {"x": 0, "z": 35, "progressive": false, "dropAmount": 5, "health": 20, "moving": true}],
  "obstacles": [{"x": 0, "z": 60, "width": 2}],
  "bridges": [{"from": 40, "to": 50, "wood": 10, "planks": 4}],
  "money": [{"x": 0, "z": 70}]
})";

}  // namespace

TEST(LevelFile, AGoodFileReadsEveryEntry) {
  LevelSettings l;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseLevel(kGood, "Levels/Level_1.json", l, errors)) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(l.WoodNeededForNextLevel, 12);
  EXPECT_EQ(l.floors.size(), 2u);
  // The names in the file become numbers in LevelSettings: "FireRate" is stored as 0.
  EXPECT_EQ(l.gates[0].type, 0);
  EXPECT_FLOAT_EQ(l.gates[0].width, 3.8f);
  EXPECT_FLOAT_EQ(l.gates[1].width, 7.6f);  // no width: the whole track
  EXPECT_EQ(l.targets[1].health, 20);
  EXPECT_TRUE(l.targets[1].moving);
  EXPECT_EQ(l.bridges[0].planks, 4);
  EXPECT_FLOAT_EQ(l.islandSpawnPoint.z, 100);
}

TEST(LevelFile, BrokenRulesAreRefusedNamingFileEntryAndField) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  // Each swap is meant to break the one rule its message names. The obstacle at x 2 with width 4
  // ends at 4, past the edge at 3.8; the gate moved to x -2.0 starts at -3.9. Money at z 85 lies
  // behind finishZ, which is 80.
  const Case cases[] = {
      {R"("operation": "Add", "amount": 10)", R"("operation": "Divide", "amount": 0)",
       "Level_1.json: gates[0]: amount: a divide gate cannot divide by 0"},
      {R"("planks": 4)", R"("planks": 0)", "bridges[0]: planks: must be between 1 and 100"},
      {R"("x": 1.9, "z": 30)", R"("x": 4.5, "z": 30)", "targets[0]: x: must be between"},
      {R"("type": "FireRate")", R"("type": "Speed")", "gates[0]: type: must be one of FireRate"},
      {R"("money": [{"x": 0, "z": 70}])", R"("coins": [])", "Level_1.json: (root): coins: unknown field"},
      {R"("x": 0, "z": 70})", R"("x": 0, "z": 70, "size": 2})", "money[0]: size: unknown field"},
      {R"("progressive": false, "dropAmount": 5, )", R"("progressive": false, )",
       "targets[1]: dropAmount: is required"},
      {R"("x": 0, "z": 60, "width": 2)", R"("x": 2, "z": 60, "width": 4)",
       "obstacles[0]: width: reaches outside the track"},
      {R"("z": 70})", R"("z": 85})", "money[0]: z: must be between 0 and 80"},
      // A gate stays inside the track and keeps room for its texts.
      {R"("x": -1.9, "z": 20)", R"("x": -2.0, "z": 20)", "gates[0]: width: reaches outside the track"},
      {R"("width": 3.8})", R"("width": 1})", "gates[0]: width: must be between 1.5 and 7.6"},
      {R"("width": 3.8})", R"("width": 8})", "gates[0]: width: must be between 1.5 and 7.6"},
  };
  for (const auto& c : cases) {
    // Every case starts from a new copy, so the swaps do not add up. Only the first match is
    // replaced; a fragment that occurs more than once needs enough of its surroundings to pick the
    // right entry.
    std::string text = kGood;
    const auto at = text.find(c.from);
    // Stops when the good text no longer holds the fragment; replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::strlen(c.from), c.to);
    LevelSettings l;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseLevel(text, "Levels/Level_1.json", l, errors)) << c.to;
    ASSERT_FALSE(errors.empty()) << c.to;
    // Only the first error is compared, and the message may stand anywhere in it. For the gate of
    // width 8, which would also reach past the track, the range of the width has to be reported
    // first.
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

TEST(LevelFile, NotJsonOrNotAnObjectIsRefusedNamingTheLineOfTheSyntaxError) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Lines and columns count from 1. In "{ nope" the n in column 3 could still begin null, the o in
  // column 4 cannot. With the comma missing, column 17 is the closing quote of "to", the end of
  // the unexpected token.
  const Case cases[] = {
      {"{ nope", "Levels/Level_2.json: (root): -: not valid JSON at line 1, column 4: syntax error"},
      {"{\n \"finishZ\": 4,\n \"floors\": [\n  {\"from\": 0 \"to\": 5}\n ]\n}",
       "Levels/Level_2.json: (root): -: not valid JSON at line 4, column 17: syntax error"},
      {"{\"finishZ\": 4,\n", "Levels/Level_2.json: (root): -: not valid JSON at line 2, column 1: syntax error"},
      {"[1, 2]", "Levels/Level_2.json: (root): -: the top level must be an object"},
  };
  for (const Case& c : cases) {
    LevelSettings l;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseLevel(c.text, "Levels/Level_2.json", l, errors)) << c.text;
    // Exactly one error: a text that cannot be read as an object gives no further complaints about
    // its fields.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    // rfind from position 0 tests for a prefix, so the parser's own wording may follow.
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
  }
}
