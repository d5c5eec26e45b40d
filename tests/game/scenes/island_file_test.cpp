/*
 * Feeds island JSON to the parser and the loader and checks what they read, what they refuse and
 * what they log. Most texts come from one builder whose sign list, sign count and wood total are
 * parameters, so a test can put a single value out of step while the rest stays valid. The parser
 * is tested on strings in memory, the loader on a file in a temporary directory, and the last test
 * runs the parser over the island files under the default resource root.
 */
#include "game/scenes/island_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/run/level.h"
#include "game/scenes/island_loader.h"

namespace {

// The three arguments are pasted in unchecked, so the caller decides whether they agree: `unlocks`
// has to equal the number of signs and `total` the sum of their prices for the text to parse.
// `signs` is raw JSON, objects separated by commas without the surrounding brackets.
std::string Good(const std::string& signs, int unlocks, int total) {
  return R"({"bridge": {"from": 1, "to": 9, "planks": 4}, "grounds": [{"center": [0, 0, 21], "size": [22, 1, 24]}],
    "UnlocksCount": )" +
         std::to_string(unlocks) + ", \"totalWoodForNextBiome\": " + std::to_string(total) + ", \"signs\": [" + signs +
         R"(],
    "bonusWood": {"MaxLevel": 4, "BaseCost": 20, "CostMultiplier": 10, "BaseValue": 5, "ValueMultiplier": 1.5, "position": [-7, 0, 11]},
    "bonusOfflineEarnings": {"BaseCost": 30, "CostMultiplier": 15, "CostValueType": "Money", "BaseValue": 10, "ValueMultiplier": 5, "position": [7, 0, 11]}})";
}

// Prices 60 and 40 make 100, so Good(kTwoSigns, 2, 100) is the consistent call. The first sign
// leaves out costValueType, which keeps that field covered as optional.
const std::string kTwoSigns =
    R"({"myID": 4, "bonusType": "OfflineEarnings", "price": 60, "rewardAmount": 5, "position": [6, 0, 17]},
       {"myID": 9, "bonusType": "BonusWood", "costValueType": "Wood", "price": 40, "rewardAmount": 2, "position": [-6, 0, 17]})";

std::string JoinedErrors(const std::vector<std::string>& errors) {
  std::string all;
  for (const auto& e : errors) all += e + "\n";
  return all;
}

}  // namespace

// UpgradeType appears nowhere in the JSON; the parser sets it from which of the two bonus sections
// it is reading.
TEST(IslandFile, AGoodFileReadsItsSignsBonusSignsAndCounts) {
  IslandSettings s;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseIsland(Good(kTwoSigns, 2, 100), "Islands/Island_Hills.json", s, errors)) << JoinedErrors(errors);
  ASSERT_EQ(s.signs.size(), 2u);
  EXPECT_EQ(s.signs[0].myID, ID::ID_4);
  EXPECT_EQ(s.signs[0].bonusType, BonusType::OfflineEarnings);
  EXPECT_EQ(s.signs[1].price, 40);
  EXPECT_EQ(s.signs[1].rewardAmount, 2);
  EXPECT_FLOAT_EQ(s.signs[1].position.x, -6);
  EXPECT_EQ(s.UnlocksCount, 2);
  EXPECT_EQ(s.totalWoodForNextBiome, 100);
  EXPECT_EQ(s.bonusWood.data.UpgradeType, BonusType::BonusWood);
  EXPECT_EQ(s.bonusWood.data.MaxLevel, 4);
  EXPECT_FLOAT_EQ(s.bonusWood.data.ValueMultiplier, 1.5f);
  EXPECT_EQ(s.bonusOfflineEarnings.data.UpgradeType, BonusType::OfflineEarnings);
  EXPECT_EQ(s.bonusOfflineEarnings.data.CostValueType, ValueType::Money);
  // 30 + 15 × 2: the multiplier is a step added per level, not a factor.
  EXPECT_EQ(s.bonusOfflineEarnings.data.GetCost(2), 60);
  EXPECT_EQ(s.bonusWood.data.GetValue(3), 9);  // 5 + 4.5, truncated
}

TEST(IslandFile, InconsistentCountsRepeatedIdsAndBadFieldsAreRefusedNamingFileEntryAndField) {
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string one =
      R"({"myID": 4, "bonusType": "BonusWood", "price": 60, "rewardAmount": 5, "position": [6, 0, 17]})";
  // Each message is the start of the expected error or all of it, since it is searched for as a
  // substring. Counts and totals agree with the signs in the entries that test something else: the
  // repeated ID_4 comes with 2 signs and 60 + 60 = 120, so only the repetition is at fault.
  const Case cases[] = {
      {Good(kTwoSigns, 3, 100), "Islands/Island_Desert.json: (root): UnlocksCount: is 3 but the island has 2 signs"},
      {Good(kTwoSigns, 2, 90),
       "Islands/Island_Desert.json: (root): totalWoodForNextBiome: is 90 but the signs' prices add up to 100"},
      {Good(one + "," + one, 2, 120), "Islands/Island_Desert.json: signs[1]: myID: repeats ID_4"},
      {Good(R"({"myID": 101, "bonusType": "BonusWood", "price": 6, "rewardAmount": 5, "position": [6, 0, 17]})", 1, 6),
       "Islands/Island_Desert.json: signs[0]: myID"},
      {Good(R"({"myID": 1, "bonusType": "Gold", "price": 6, "rewardAmount": 5, "position": [6, 0, 17]})", 1, 6),
       "Islands/Island_Desert.json: signs[0]: bonusType"},
      {Good(R"({"myID": 1, "bonusType": "BonusWood", "price": 0, "rewardAmount": 5, "position": [6, 0, 17]})", 1, 0),
       "Islands/Island_Desert.json: signs[0]: price"},
      {Good(R"({"myID": 1, "bonusType": "BonusWood", "price": 6, "rewardAmount": 5})", 1, 6),
       "Islands/Island_Desert.json: signs[0]: position"},
      {R"({"bridge": {"from": 1, "to": 9, "planks": 4}, "grounds": [{"center": [0, 0, 21], "size": [22, 1, 24]}],
          "signs": [{"myID": 1, "bonusType": "BonusWood", "price": 6, "rewardAmount": 5, "position": [6, 0, 17]}]})",
       "Islands/Island_Desert.json: (root): UnlocksCount"},
      {R"({"bridge": {"from": 1, "to": 9, "planks": 4}, "grounds": [{"center": [0, 0, 21], "size": [22, 1, 24]}],
          "bonusWood": {"BaseCost": 20, "CostMultiplier": 10, "BaseValue": 5, "ValueMultiplier": 1}})",
       "Islands/Island_Desert.json: bonusWood: position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    IslandSettings s;
    // A marker that no case contains: if the parser wrote into the caller's settings before
    // refusing the text, 77 would be gone.
    s.UnlocksCount = 77;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseIsland(c.text, "Islands/Island_Desert.json", s, errors));
    EXPECT_NE(JoinedErrors(errors).find(c.message), std::string::npos) << JoinedErrors(errors);
    EXPECT_EQ(s.UnlocksCount, 77);  // left as it was
  }
}

TEST(IslandFile, ARefusedIslandIsLoggedAndBuildsNothing) {
  const std::string root = std::filesystem::temp_directory_path() / "td_island_refused";
  std::filesystem::create_directories(root + "/Islands");
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the engine reads it. It claims 5 signs and holds 2.
  std::ofstream(root + "/" + Level::IslandPath(BiomeType::Snow) + ".json") << Good(kTwoSigns, 5, 100);
  engine::Engine e;
  e.resources.SetRoot(root);
  engine::LogCapture log;
  EXPECT_EQ(InstantiateIsland(e, BiomeType::Snow), nullptr);
  EXPECT_TRUE(log.Contains("Islands/Island_Snow.json: (root): UnlocksCount"));
  EXPECT_TRUE(log.Contains("Island \"Islands/Island_Snow\" was refused"));
  std::filesystem::remove_all(root);
}

TEST(IslandFile, EveryShippedIslandHasBothBonusSignsAndAFewItemsThatAddUp) {
  for (BiomeType biome : {BiomeType::Hills, BiomeType::Desert, BiomeType::Snow, BiomeType::Forest}) {
    const std::string file = Level::IslandPath(biome) + ".json";
    SCOPED_TRACE(file);
    std::ifstream in(engine::Resources::DefaultRoot() + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    IslandSettings s;
    std::vector<std::string> errors;
    // ASSERT leaves the whole test, so the islands after the first one refused are not checked in
    // that run.
    ASSERT_TRUE(ParseIsland(text.str(), file, s, errors)) << JoinedErrors(errors);
    EXPECT_GE(s.signs.size(), 3u);
    EXPECT_LE(s.signs.size(), 6u);
    EXPECT_TRUE(s.bonusWood.present);
    EXPECT_TRUE(s.bonusOfflineEarnings.present);
    // Level 0 must already earn something, before any upgrade is bought.
    EXPECT_GT(s.bonusOfflineEarnings.data.GetValue(0), 0);
  }
}
