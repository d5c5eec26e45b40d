/*
 * Feeds the content checker small JSON documents held in memory and compares the problem lines it
 * reports with expected text. Base supplies a document of a given Kind that passes every rule, a
 * case swaps one fragment of it, and Check sends the result to the checker for that kind and
 * collects the lines. The first test demands the exact full output for rules that compare values
 * with each other, while the last looks for the range message among whatever is reported. The
 * command test in between runs on a nearly empty folder on disk and looks at exit codes, missing
 * files and the closing count. Cases find their fragment by exact text, so a change to the
 * spacing, line breaks or numbers of a base document can break cases far below it.
 */
#include "game/scenes/content_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/localisation/translation_types.h"
#include "tests/support/temp_dir.h"

namespace {

// Level 1 drops 5 wood per wood target. Wood at the bridge: 10 + 5 = 15, 12 paid (3 a plank),
// doubled to 6 at z 70, which is what the island bridge asks.
const char* kLevel = R"({
  "WoodNeededForNextLevel": 6, "finishZ": 100, "islandSpawnPoint": [0, 0, 115],
  "floors": [{"from": -10, "to": 40}, {"from": 48, "to": 116}],
  "gates": [{"x": 0, "z": 10, "type": "Wood", "operation": "Add", "amount": 10},
            {"x": 0, "z": 70, "type": "Wood", "operation": "Multiply", "amount": 2},
            {"x": 0, "z": 90, "type": "FireRate", "operation": "Add", "amount": 10}],
  "targets": [{"x": 0, "z": 20, "drop": "Wood"},
              {"x": 2, "z": 80, "drop": "Money", "levelChangedToDrop": 0}],
  "obstacles": [{"x": -2.5, "z": 60, "width": 2}, {"x": 2.5, "z": 60, "width": 2}],
  "bridges": [{"from": 40, "to": 48, "wood": 12, "planks": 4}]
})";

// The numbers depend on each other. The ground is centred at z 21 and 24 long, so it covers z 9 to
// 33 and x -11 to 11: the bridge ending at 9 just reaches it, and a sign moved to x -15 or a bonus
// moved to z 40 falls off. The prices 40 and 60 make the total of 100, and UnlocksCount matches
// the two signs. One case matches the line break and indent before bonusOfflineEarnings, so keep
// the layout.
const char* kIsland = R"({
  "bridge": {"from": 1, "to": 9, "planks": 4},
  "grounds": [{"center": [0, 0, 21], "size": [22, 1, 24]}],
  "UnlocksCount": 2, "totalWoodForNextBiome": 100,
  "signs": [{"myID": 0, "bonusType": "BonusWood", "price": 40, "rewardAmount": 2, "position": [-6, 0, 17]},
            {"myID": 1, "bonusType": "OfflineEarnings", "price": 60, "rewardAmount": 5, "position": [6, 0, 17]}],
  "bonusWood": {"BaseCost": 20, "CostMultiplier": 10, "BaseValue": 5, "ValueMultiplier": 2, "position": [-7, 0, 11.5]},
  "bonusOfflineEarnings": {"BaseCost": 30, "CostMultiplier": 15, "BaseValue": 10, "ValueMultiplier": 5,
                           "position": [7, 0, 11.5]}
})";

// Holds the parameters the checker expects the game to set, each with the right type. Taking out
// Finish or turning Moving into a trigger therefore gives exactly one problem. The Throw state is
// there so that its length and its event's function name can be broken too.
const char* kController = R"({
  "parameters": [{"name": "FireRate", "type": "float", "default": 1.25}, {"name": "Moving", "type": "bool"},
    {"name": "Run", "type": "trigger"}, {"name": "Throw", "type": "trigger"}, {"name": "Stop", "type": "trigger"},
    {"name": "Die", "type": "trigger"}, {"name": "Defeat", "type": "trigger"}, {"name": "Finish", "type": "trigger"},
    {"name": "Idle", "type": "trigger"}],
  "states": [{"name": "Throw", "length": 0.8, "loop": true, "speedParameter": "FireRate",
              "events": [{"function": "Shoot", "normalizedTime": 0.45}]}]
})";

// Every key in order, each with a text.
std::string Translations() {
  // The texts are numbered by key position, so a case can pick out one entry: "t4" belongs to
  // LevelKey and "t14" to WinKey. Inserting or reordering keys in the enum shifts these numbers,
  // and the cases that quote them must follow.
  std::string doc = R"({"DefaultTextTranslations": [)";
  // The separator goes before every entry but the first, which keeps the JSON valid. The case that
  // deletes the LevelKey entry removes the comma and space after it as well, so the text still
  // parses and only the missing key is reported.
  for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i)
    doc += std::string(i ? ", " : "") + R"({"Key": ")" + std::string(EnumName(static_cast<TranslationKey>(i))) +
           R"(", "Text": "t)" + std::to_string(i) + R"("})";
  return doc + "]}";
}

// Selects both the base document and the checker. A new kind needs a branch in Base and in Check,
// and a place in the list of sound fixtures that the first test goes through.
enum class Kind { Level, Island, Translation, Controller };

// Runs one checker on text in memory. The path handed over is the one that the expected messages
// begin with, so changing it here means changing the messages of that kind as well.
std::vector<std::string> Check(Kind kind, const std::string& text) {
  std::vector<std::string> problems;
  switch (kind) {
    // The 1 is the level number the rules are worked out for, which is why the wood and obstacle
    // messages end in "at level 1".
    case Kind::Level: CheckLevelText(text, "Levels/Level_1.json", 1, problems); break;
    case Kind::Island: CheckIslandText(text, "Islands/Island_Hills.json", problems); break;
    // The Russian path labels a document whose texts are only "t0", "t1" and so on; the cases test
    // keys and empty texts, not the language.
    case Kind::Translation: CheckTranslationText(text, "Translations/Russian.json", problems); break;
    // "Player" names the object whose components must offer the functions used by animation
    // events. That is how the misspelt "Shot" is found while "Shoot" passes.
    case Kind::Controller: CheckControllerText(text, "Player", "Animations/Player.json", problems); break;
  }
  return problems;
}

// Returns a fresh copy each time, so a case can edit its text without affecting the next one.
std::string Base(Kind kind) {
  switch (kind) {
    case Kind::Level: return kLevel;
    case Kind::Island: return kIsland;
    case Kind::Translation: return Translations();
    case Kind::Controller: return kController;
  }
  // Reached only for a value outside the enumerators. Without it such a value would run off the
  // end of a function that must return a string.
  return {};
}

// Ends each problem with a newline, so an empty list gives an empty string and one problem gives
// its message plus one newline. Comparing the joined text checks the number, order and wording of
// the problems at once, and a failure prints them readably.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

}  // namespace

TEST(ContentCheck, EachFaultOfAFileIsReportedOnceByFileEntryAndField) {
  // The unedited documents must report nothing, or a problem seen below could not be blamed on the
  // edit. The assertion stops the test here, as the cases would be meaningless on a faulty base.
  for (Kind kind : {Kind::Level, Kind::Island, Kind::Translation, Kind::Controller})
    ASSERT_EQ(Joined(Check(kind, Base(kind))), "") << "the fixture itself must be sound";

  struct Case {
    Kind kind;
    // Must occur in the base document character for character. Only its first occurrence is
    // replaced, so a fragment that appears several times, such as the amount of 10, needs enough
    // text around it to hit the intended entry.
    const char* from;
    // May be longer than the fragment it replaces, or empty to delete it.
    const char* to;
    // The full expected output without its last newline. It can hold several lines, as in the case
    // that renames bonusOfflineEarnings and gets both an unknown field and a missing sign.
    const char* message;
  };
  // Widths are traced from the centre. Gates 3 wide at x -2.3 and 2.3 leave 1.6 between them, so
  // only one counts: 6 + 5 = 11 wood, short of 12. At 3.8 wide and x -1.9 and 1.9 they meet at 0
  // and both count: 12 + 5 = 17. Obstacles follow the same sums: 3 wide at -2.3 and 3.1 wide at
  // 2.25 leave -0.8 to 0.7, which is 1.5 and too narrow, while two 3 wide at -2.3 and 2.3 leave
  // exactly 1.6, which passes.
  const Case cases[] = {
      {Kind::Level, R"("wood": 12)", R"("wood": 16)",
       "Levels/Level_1.json: bridges[0]: wood: needs 16 but a run holds at most 15 wood here at level 1"},
      {Kind::Level, R"("z": 20, "drop": "Wood")", R"("z": 20, "drop": "Money")",
       "Levels/Level_1.json: bridges[0]: wood: needs 12 but a run holds at most 10 wood here at level 1"},
      {Kind::Level, R"("amount": 10},)",
       R"("amount": 10}, {"x": 0, "z": 30, "type": "Wood", "operation": "Subtract", "amount": 4},)",
       "Levels/Level_1.json: bridges[0]: wood: needs 12 but a run holds at most 11 wood here at level 1"},
      // Gates side by side at one z: the character passes those its body meets, so gates apart are
      // alternatives, gates that touch can both be passed on the seam, and a gate with room beside it
      // can be dodged.
      {Kind::Level, R"({"x": 0, "z": 10, "type": "Wood", "operation": "Add", "amount": 10})",
       R"({"x": -2.3, "z": 10, "type": "Wood", "operation": "Add", "amount": 6, "width": 3},
          {"x": 2.3, "z": 10, "type": "Wood", "operation": "Add", "amount": 6, "width": 3})",
       "Levels/Level_1.json: bridges[0]: wood: needs 12 but a run holds at most 11 wood here at level 1"},
      {Kind::Level, R"({"x": 0, "z": 10, "type": "Wood", "operation": "Add", "amount": 10})",
       R"({"x": -1.9, "z": 10, "type": "Wood", "operation": "Add", "amount": 6, "width": 3.8},
          {"x": 1.9, "z": 10, "type": "Wood", "operation": "Add", "amount": 6, "width": 3.8})",
       ""},
      {Kind::Level, R"({"x": 0, "z": 10, "type": "Wood", "operation": "Add", "amount": 10})",
       R"({"x": -2.3, "z": 10, "type": "Wood", "operation": "Subtract", "amount": 10, "width": 3},
          {"x": 2.3, "z": 10, "type": "Wood", "operation": "Add", "amount": 10, "width": 3})",
       ""},
      {Kind::Level, R"("amount": 10},)",
       R"("amount": 10}, {"x": 2.3, "z": 30, "type": "Wood", "operation": "Subtract", "amount": 4, "width": 3},)", ""},
      {Kind::Level, R"("WoodNeededForNextLevel": 6)", R"("WoodNeededForNextLevel": 7)",
       "Levels/Level_1.json: (root): WoodNeededForNextLevel: needs 7 but a run reaches the finish with at most 6 wood "
       "at level 1"},
      {Kind::Level, R"("levelChangedToDrop": 0)", R"("levelChangedToDrop": -10)",
       "Levels/Level_1.json: targets[1]: levelChangedToDrop: drops -8 at level 1"},
      {Kind::Level, R"({"from": 48, "to": 116})", R"({"from": 50, "to": 116})",
       "Levels/Level_1.json: (root): floors: nothing to run on from z 48 to z 50"},
      {Kind::Level, R"({"from": 48, "to": 116})", R"({"from": 48, "to": 100})",
       "Levels/Level_1.json: (root): floors: nothing to run on from z 100 to z 101"},
      {Kind::Level, R"({"x": -2.5, "z": 60, "width": 2}, {"x": 2.5, "z": 60, "width": 2})",
       R"({"x": -2, "z": 60, "width": 3.6}, {"x": 2, "z": 60.5, "width": 3.6})",
       "Levels/Level_1.json: row at z 59.6 to 60.9: x: the widest way through obstacles[0], obstacles[1] is 0.4 "
       "across at level 1; the character needs 1.6"},
      {Kind::Level, R"({"x": -2.5, "z": 60, "width": 2}, {"x": 2.5, "z": 60, "width": 2})",
       R"({"x": -2.3, "z": 60, "width": 3}, {"x": 2.25, "z": 60, "width": 3.1})",
       "Levels/Level_1.json: row at z 59.6 to 60.4: x: the widest way through obstacles[0], obstacles[1] is 1.5 "
       "across at level 1; the character needs 1.6"},
      {Kind::Level, R"({"x": -2.5, "z": 60, "width": 2}, {"x": 2.5, "z": 60, "width": 2})",
       R"({"x": -2.3, "z": 60, "width": 3}, {"x": 2.3, "z": 60, "width": 3})", ""},
      // Wood halved toward zero at z 30: 15 becomes 7, short of the bridge's 12.
      {Kind::Level, R"("amount": 10},)",
       R"("amount": 10}, {"x": 0, "z": 30, "type": "Wood", "operation": "Divide", "amount": 2},)",
       "Levels/Level_1.json: bridges[0]: wood: needs 12 but a run holds at most 7 wood here at level 1"},
      {Kind::Level, R"("type": "FireRate")", R"("type": "WalkSpeed")",
       "Levels/Level_1.json: gates[2]: type: a gate of this type has no effect in a run"},
      {Kind::Level, R"("FireRate", "operation": "Add")", R"("FireRate", "operation": "Divide")", ""},
      {Kind::Level, R"("FireRate", "operation": "Add", "amount": 10)",
       R"("FireRate", "operation": "Divide", "amount": 0)",
       "Levels/Level_1.json: gates[2]: amount: a divide gate cannot divide by 0"},
      {Kind::Island, R"("position": [-6, 0, 17])", R"("position": [-15, 0, 17])",
       "Islands/Island_Hills.json: signs[0]: position: is on no walkable ground"},
      {Kind::Island, R"("rewardAmount": 2)", R"("rewardAmount": 0)",
       "Islands/Island_Hills.json: signs[0]: rewardAmount: grants nothing"},
      {Kind::Island, R"("to": 9)", R"("to": 5)", "Islands/Island_Hills.json: bridge: to: leads to no walkable ground"},
      {Kind::Island, R"("position": [7, 0, 11.5])", R"("position": [7, 0, 40])",
       "Islands/Island_Hills.json: bonusOfflineEarnings: position: is on no walkable ground"},
      {Kind::Island, R"(,
  "bonusOfflineEarnings")",
       R"(,
  "unused")",
       // A refused file still goes on to the rules: every problem of it is listed.
       "Islands/Island_Hills.json: (root): unused: unknown field\n"
       "Islands/Island_Hills.json: bonusOfflineEarnings: -: is missing; every island carries both bonus signs"},
      {Kind::Island, R"("myID": 1)", R"("myID": 0)",
       "Islands/Island_Hills.json: signs[1]: myID: repeats ID_0 of an earlier sign"},
      {Kind::Island, R"("UnlocksCount": 2)", R"("UnlocksCount": 3)",
       "Islands/Island_Hills.json: (root): UnlocksCount: is 3 but the island has 2 signs"},
      {Kind::Island, R"("totalWoodForNextBiome": 100)", R"("totalWoodForNextBiome": 90)",
       "Islands/Island_Hills.json: (root): totalWoodForNextBiome: is 90 but the signs' prices add up to 100"},
      {Kind::Translation, R"({"Key": "LevelKey", "Text": "t4"}, )", "",
       "Translations/Russian.json: DefaultTextTranslations: LevelKey: has no entry"},
      {Kind::Translation, R"("Text": "t14")", R"("Text": "")",
       "Translations/Russian.json: DefaultTextTranslations: WinKey: has an empty text"},
      {Kind::Translation, R"("Text": "t24"})", R"("Text": "t24"}, {"Key": "Winkey", "Text": "x"})",
       "Translations/Russian.json: DefaultTextTranslations[25]: Key: unknown key \"Winkey\"; skipped"},
      {Kind::Controller, R"("function": "Shoot")", R"("function": "Shot")",
       "Animations/Player.json: states[0].events[0]: function: no component on a Player object has the operation "
       "\"Shot\""},
      {Kind::Controller, R"("Moving", "type": "bool")", R"("Moving", "type": "trigger")",
       "Animations/Player.json: parameters: Moving: has type trigger but the game sets it as bool"},
      {Kind::Controller, R"({"name": "Finish", "type": "trigger"},)", "",
       "Animations/Player.json: parameters: Finish: is missing; the game sets this trigger"},
      {Kind::Controller, R"("length": 0.8)", R"("length": 0)",
       "Animations/Player.json: states[0]: length: must be above 0"},
  };
  for (const Case& c : cases) {
    std::string text = Base(c.kind);
    const auto at = text.find(c.from);
    // A fragment that no longer matches must stop the test. Otherwise replace would throw on npos,
    // and a case that expects no problem would say nothing about its edit.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::strlen(c.from), c.to);
    // A case without a message is a sound change: nothing may be reported.
    const std::string expected = *c.message ? std::string(c.message) + "\n" : "";
    // Equality, not a search: a fault reported twice, or one that sets off a second rule, fails
    // the case. Edits must therefore break one rule at a time unless the message lists more.
    EXPECT_EQ(Joined(Check(c.kind, text)), expected) << c.to;
  }
}

// The folder has one broken controller and nothing else, so the output must list the files the
// game needs as missing as well as the fault in the file that is there.
TEST(ContentCheck, TheCommandNamesEveryFileTheGameLoadsThatIsMissingAndFails) {
  test::TempDir root("td_check_content");
  std::filesystem::create_directories(root.path() + "/Animations");
  // The stream is a temporary, closed at the end of this statement, so the lone brace is on disk
  // before the command reads the folder.
  std::ofstream(root.path() + "/Animations/Extra.json") << "{";
  std::ostringstream out, err;
  // Exit code 1 means the check ran and found problems. The report goes to the first stream, which
  // the rest of this test reads.
  EXPECT_EQ(RunCheckContentCommand({"check-content", root.path()}, out, err), 1);
  const std::string text = out.str();
  // A sample from each group of content, not the full list. Level_43 is the highest level
  // expected, and together with the search for Level_44 below it pins the end of the range.
  for (const char* line : {"Levels/Level_1.json: (root): -: is missing; the game loads it\n",
                           "Levels/Level_43.json: (root): -: is missing; the game loads it\n",
                           "Islands/Island_Forest.json: (root): -: is missing; the game loads it\n",
                           "Translations/Russian.json: (root): -: is missing; the game loads it\n",
                           "Animations/SpawnDespawn.json: (root): -: is missing; the game loads it\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // A shipped controller nobody names is still read.
  EXPECT_NE(text.find("Animations/Extra.json: (root): -: is not valid JSON"), std::string::npos) << text;
  // The summary is the last line, so the text from the last "check-content:" must be exactly this.
  // It ends in a newline like each problem line, hence the minus one: 6 newlines would mean 5
  // problems. Only Extra.json counts as checked, since missing files are problems but were not
  // read.
  EXPECT_EQ(text.substr(text.rfind("check-content:")),
            "check-content: 1 files checked in " + root.path() + ", " +
                std::to_string(std::count(text.begin(), text.end(), '\n') - 1) + " problems\n");
  EXPECT_EQ(text.find("Level_44"), std::string::npos);

  std::ostringstream none;
  // Code 2 marks a command that could not check at all, here for a folder that does not exist and
  // below for one path too many, so a caller can tell it from content with problems.
  EXPECT_EQ(RunCheckContentCommand({"check-content", root.path() + "/nowhere"}, none, err), 2);
  EXPECT_EQ(RunCheckContentCommand({"check-content", "a", "b"}, none, err), 2);
}

// Numbers the run multiplies, stores or spawns from, far past anything a level means: each is refused
// by the loader, so the checker names it and the game never builds it.
TEST(ContentCheck, EveryAbsurdNumberIsRefused) {
  struct Case {
    Kind kind;
    // Strings rather than pointers, unlike the case type of the first test, because one
    // replacement is joined together at run time and a pointer into that temporary would dangle.
    std::string from, to;
    const char* message;
  };
  std::string manyTargets;
  // Each entry ends in a comma and a space, so the whole run fits in front of the two targets
  // already in the array: 200000 + 2 gives the 200002 in the message.
  for (int i = 0; i < 200000; ++i) manyTargets += R"({"z": 20, "drop": "Wood"}, )";
  // The limit on a gate's amount depends on its type and operation: an added FireRate stops at 100
  // and added Wood at 10000, while a multiplier stops at 10. The Damage case keeps the base amount
  // of 10 and expects no problem, which shows that the upper bound itself is allowed. Large
  // numbers appear in messages as the checker prints them, so 1e300 becomes 1e+300 and -1e9
  // becomes -1000000000.0.
  const Case cases[] = {
      {Kind::Level, R"("FireRate", "operation": "Add", "amount": 10)",
       R"("FireRate", "operation": "Multiply", "amount": 1000000)",
       "Levels/Level_1.json: gates[2]: amount: must be between 0 and 10, not 1000000"},
      {Kind::Level, R"("FireRate", "operation": "Add", "amount": 10)",
       R"("FireRate", "operation": "Add", "amount": 101)",
       "Levels/Level_1.json: gates[2]: amount: must be between 0 and 100, not 101"},
      {Kind::Level, R"("operation": "Multiply", "amount": 2)", R"("operation": "Multiply", "amount": 1000000)",
       "Levels/Level_1.json: gates[1]: amount: must be between 0 and 10, not 1000000"},
      {Kind::Level, R"("operation": "Add", "amount": 10},)", R"("operation": "Add", "amount": 10001},)",
       "Levels/Level_1.json: gates[0]: amount: must be between 0 and 10000, not 10001"},
      {Kind::Level, R"("type": "FireRate", "operation": "Add")", R"("type": "Damage", "operation": "Multiply")", ""},
      {Kind::Level, R"("type": "FireRate", "operation": "Add", "amount": 10)",
       R"("type": "Money", "operation": "Multiply", "amount": 1000000)",
       "Levels/Level_1.json: gates[2]: amount: must be between 0 and 10, not 1000000"},
      {Kind::Level, R"("amount": 10},)", R"("amount": -5},)",
       "Levels/Level_1.json: gates[0]: amount: must be between 0 and 10000, not -5"},
      {Kind::Level, R"("targets": [)", R"("targets": [)" + manyTargets,
       "Levels/Level_1.json: (root): targets: has 200002 entries, at most 128"},
      {Kind::Level, R"("islandSpawnPoint": [0, 0, 115])", R"("islandSpawnPoint": [0, 0, 1e300])",
       "Levels/Level_1.json: (root): islandSpawnPoint: z must be between 0 and 300, not 1e+300"},
      {Kind::Level, R"("islandSpawnPoint": [0, 0, 115])", R"("islandSpawnPoint": [-1e9, 0, 115])",
       "Levels/Level_1.json: (root): islandSpawnPoint: x must be between -200 and 200, not -1000000000.0"},
      {Kind::Level, R"("wood": 12)", R"("wood": 1000000)",
       "Levels/Level_1.json: bridges[0]: wood: must be between 0 and 100000, not 1000000"},
      {Kind::Level, R"("WoodNeededForNextLevel": 6)", R"("WoodNeededForNextLevel": 2000000000)",
       "Levels/Level_1.json: (root): WoodNeededForNextLevel: must be between 0 and 100000, not 2000000000"},
      {Kind::Island, R"("size": [22, 1, 24])", R"("size": [1e30, 1, 24])",
       "Islands/Island_Hills.json: grounds[0]: size: x must be between 0 and 200, not 1e+30"},
      {Kind::Island, R"("center": [0, 0, 21])", R"("center": [0, 0, 1e300])",
       "Islands/Island_Hills.json: grounds[0]: center: z must be between -200 and 200, not 1e+300"},
      {Kind::Island, R"("position": [-6, 0, 17])", R"("position": [-6, 1e40, 17])",
       "Islands/Island_Hills.json: signs[0]: position: y must be between -200 and 200, not 1e+40"},
  };
  for (const Case& c : cases) {
    std::string text = Base(c.kind);
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    // The message is searched for with its newline, so the line must end there, but other problems
    // may stand beside it: a refused file still goes through the later rules, and a huge value can
    // break those as well. Cases without a message still need an empty result.
    const std::string problems = Joined(Check(c.kind, text));
    if (*c.message)
      EXPECT_NE(problems.find(std::string(c.message) + "\n"), std::string::npos) << problems.substr(0, 2000);
    else
      EXPECT_EQ(problems, "") << c.to;
  }
}
