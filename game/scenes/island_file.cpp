/*
 * Turns an island's JSON text into IslandSettings and checks it on the way. ReadIsland parses the
 * text and hands one section after another to the helpers, which fill a local IslandSettings and
 * append problems to a shared error list; it moves the result out even when problems were found.
 * ParseIsland is the strict form: it runs the same reading and passes the result on only if the
 * list did not grow. The totals are read last, because they are compared with the signs already
 * collected.
 */
#include "game/scenes/island_file.h"

#include <set>

#include "game/scenes/content_reader.h"

namespace {

constexpr int kMax = IslandSettings::MAX_PRICE;
// The position of a name in the list is cast to the enum, so both lists must keep the order of
// BonusType and ValueType.
const std::initializer_list<const char*> kBonusTypes = {"BonusWood", "OfflineEarnings"};
const std::initializer_list<const char*> kValueTypes = {"Wood", "Money"};
constexpr glm::vec3 kNear{-IslandSettings::MAX_EXTENT}, kFar{IslandSettings::MAX_EXTENT};

void ReadBridge(const nlohmann::json& doc, ContentReader& root, IslandSettings& s, std::vector<std::string>& errors) {
  // The presence check must come before doc is indexed: on a const JSON object, operator[] with a
  // missing key is undefined behaviour.
  if (!root.Has("bridge")) {
    root.Error("bridge", "is required");
    return;
  }
  ContentReader bridge(doc["bridge"], root.file(), "bridge", &errors);
  bridge.AllowOnly({"from", "to", "planks"});
  s.bridgeFrom = bridge.Float("from", 0, -50, 200, true);
  s.bridgeTo = bridge.Float("to", 8, -50, 200, true);
  s.bridgePlanks = bridge.Int("planks", 4, 1, 100, true);
  if (s.bridgeTo <= s.bridgeFrom) bridge.Error("to", "must be greater than \"from\"");
}

void ReadGrounds(ContentReader& root, IslandSettings& s) {
  for (auto& g : root.Array("grounds", IslandSettings::MAX_GROUNDS, true)) {
    g.AllowOnly({"center", "size"});
    IslandSettings::Ground ground;
    ground.center = g.Vec3("center", ground.center, kNear, kFar, true);
    constexpr float big = IslandSettings::MAX_GROUND_SIZE;
    const glm::vec3 size = g.Vec3("size", {20, 1, 20}, glm::vec3(0), glm::vec3(big), true);
    // The range lets 0 through, so the footprint is checked on its own: {20, 1, 0} is within
    // bounds but refused for its z. The y value is read and then dropped, and z becomes the y of
    // the stored vec2.
    if (size.x <= 0 || size.z <= 0) g.Error("size", "must be positive across and along");
    ground.size = {size.x, size.z};
    s.grounds.push_back(ground);
  }
  if (s.grounds.empty()) root.Error("grounds", "needs at least one walkable piece");
}

void ReadSigns(ContentReader& root, IslandSettings& s) {
  std::set<int> ids;
  for (auto& e : root.Array("signs", IslandSettings::MAX_SIGNS)) {
    e.AllowOnly({"myID", "bonusType", "costValueType", "price", "rewardAmount", "position"});
    IslandSettings::ItemSign sign;
    const int id = e.Int("myID", 0, 0, 100, true);
    // insert reports false for an id already in the set, so two signs with myID 7 give one error,
    // on the second. The entry is still added, which keeps the sign count in step with the file.
    if (!ids.insert(id).second) e.Error("myID", "repeats ID_" + std::to_string(id) + " of an earlier sign");
    sign.myID = static_cast<ID>(id);
    sign.bonusType = static_cast<BonusType>(e.Choice("bonusType", kBonusTypes, 0, true));
    sign.costValueType = static_cast<ValueType>(e.Choice("costValueType", kValueTypes, 0));
    sign.price = e.Int("price", 1, 1, kMax, true);
    sign.rewardAmount = e.Int("rewardAmount", 0, 0, kMax, true);
    sign.position = e.Vec3("position", {0, 0, 0}, kNear, kFar, true);
    s.signs.push_back(sign);
  }
}

void ReadBonus(const nlohmann::json& doc, ContentReader& root, const char* field, BonusType type,
               IslandSettings::Bonus& out, std::vector<std::string>& errors) {
  if (!root.Has(field)) return;
  out.present = true;
  ContentReader b(doc[field], root.file(), field, &errors);
  b.AllowOnly({"MaxLevel", "CostValueType", "BaseCost", "CostMultiplier", "ValueValueType", "BaseValue",
               "ValueMultiplier", "position"});
  UpgradableData& d = out.data;
  d.UpgradeType = type;
  d.MaxLevel = b.Int("MaxLevel", 0, -1, 10000);
  d.CostValueType = static_cast<ValueType>(b.Choice("CostValueType", kValueTypes, 0));
  d.BaseCost = b.Int("BaseCost", 1, 1, kMax, true);
  d.CostMultiplier = b.Int("CostMultiplier", 0, 0, kMax, true);
  d.ValueValueType = static_cast<ValueType>(b.Choice("ValueValueType", kValueTypes, 0));
  d.BaseValue = b.Int("BaseValue", 0, 0, kMax, true);
  d.ValueMultiplier = b.Float("ValueMultiplier", 0, 0, static_cast<float>(kMax), true);
  out.position = b.Vec3("position", {0, 0, 0}, kNear, kFar, true);
}

// The biome only advances, and the progress picture only fills, when these agree with the signs;
// each is held to them only when it and the signs it sums were read.
void ReadTotals(ContentReader& root, IslandSettings& s, bool signsRead, std::vector<std::string>& errors) {
  const bool hasSigns = !s.signs.empty();
  std::size_t before = errors.size();
  // Both totals are required only when there are signs; an island without any can leave them out,
  // since the defaults of 0 match 0 signs and a sum of 0.
  s.UnlocksCount = root.Int("UnlocksCount", 0, 0, 101, hasSigns);
  if (errors.size() == before && s.UnlocksCount != static_cast<int>(s.signs.size()))
    root.Error("UnlocksCount", "is " + std::to_string(s.UnlocksCount) + " but the island has " +
                                   std::to_string(s.signs.size()) + " signs");
  before = errors.size();
  s.totalWoodForNextBiome = root.Int("totalWoodForNextBiome", 0, 0, kMax, hasSigns);
  long long sum = 0;
  for (const auto& sign : s.signs) sum += sign.price;
  // Prices 100, 250 and 400 demand exactly 750. The comparison is skipped if any sign had a
  // problem, as one bad price would add a second, misleading error.
  if (errors.size() == before && signsRead && sum != s.totalWoodForNextBiome)
    root.Error("totalWoodForNextBiome", "is " + std::to_string(s.totalWoodForNextBiome) +
                                            " but the signs' prices add up to " + std::to_string(sum));
}

}  // namespace

bool ReadIsland(const std::string& text, const std::string& file, IslandSettings& out,
                std::vector<std::string>& errors) {
  auto doc = ContentReader::Parse(text, file, &errors);
  if (!doc) return false;
  ContentReader root(*doc, file, "", &errors);
  root.AllowOnly(
      {"bridge", "grounds", "signs", "bonusWood", "bonusOfflineEarnings", "UnlocksCount", "totalWoodForNextBiome"});
  IslandSettings s;
  ReadBridge(*doc, root, s, errors);
  ReadGrounds(root, s);
  // Counting errors around ReadSigns alone keeps a bridge or ground problem from switching off the
  // price check.
  const std::size_t beforeSigns = errors.size();
  ReadSigns(root, s);
  const bool signsRead = errors.size() == beforeSigns;
  ReadBonus(*doc, root, "bonusWood", BonusType::BonusWood, s.bonusWood, errors);
  ReadBonus(*doc, root, "bonusOfflineEarnings", BonusType::OfflineEarnings, s.bonusOfflineEarnings, errors);
  ReadTotals(root, s, signsRead, errors);
  out = std::move(s);
  return true;
}

bool ParseIsland(const std::string& text, const std::string& file, IslandSettings& out,
                 std::vector<std::string>& errors) {
  // The caller's list may already hold errors from before this call, so growth counts, not
  // emptiness.
  const std::size_t before = errors.size();
  IslandSettings s;
  if (!ReadIsland(text, file, s, errors) || errors.size() != before) return false;
  out = std::move(s);
  return true;
}
