#include "game/scenes/level_file.h"

#include <cmath>

#include "game/scenes/content_reader.h"

namespace {

constexpr float kHalf = LevelSettings::TRACK_HALF_WIDTH;
constexpr float kMaxLength = 2000.0f;
constexpr int kMaxAmount = 1000000;
const std::initializer_list<const char*> kGateTypes = {"FireRate",   "Wood",       "WalkSpeed", "ChopSpeed",
                                                       "DoubleShot", "TripleShot", "Money",     "Damage"};
const std::initializer_list<const char*> kOperations = {"Add", "Multiply", "Subtract", "Divide", "None"};
constexpr int kDivide = 3;

void ReadFloors(ContentReader& root, LevelSettings& l) {
  for (auto& f : root.Array("floors", true)) {
    f.AllowOnly({"from", "to"});
    LevelSettings::Floor floor{f.Float("from", 0, -50, kMaxLength, true), f.Float("to", 0, -50, kMaxLength, true)};
    if (floor.to <= floor.from) f.Error("to", "must be greater than \"from\"");
    l.floors.push_back(floor);
  }
  if (l.floors.empty()) root.Error("floors", "needs at least the run floor");
}

void ReadGates(ContentReader& root, LevelSettings& l) {
  for (auto& g : root.Array("gates")) {
    g.AllowOnly({"x", "z", "type", "operation", "amount", "width"});
    LevelSettings::Gate gate;
    gate.x = g.Float("x", 0, -kHalf, kHalf);
    gate.z = g.Float("z", 0, 0, l.finishZ, true);
    gate.type = g.Choice("type", kGateTypes, 0, true);
    gate.operation = g.Choice("operation", kOperations, 0, true);
    gate.amount = g.Int("amount", 0, -kMaxAmount, kMaxAmount, true);
    if (gate.operation == kDivide && gate.amount == 0) g.Error("amount", "a divide gate cannot divide by 0");
    gate.width = g.Float("width", 2 * kHalf, LevelSettings::MIN_GATE_WIDTH, 2 * kHalf);
    if (std::abs(gate.x) + gate.width / 2 > kHalf + 1e-4f) g.Error("width", "reaches outside the track");
    l.gates.push_back(gate);
  }
}

void ReadTargets(ContentReader& root, LevelSettings& l) {
  for (auto& t : root.Array("targets")) {
    t.AllowOnly({"x", "z", "drop", "progressive", "levelChangedToDrop", "levelChangedToHealth", "dropAmount", "health",
                 "moving"});
    LevelSettings::Target target;
    target.x = t.Float("x", 0, -kHalf, kHalf);
    target.z = t.Float("z", 0, 0, l.finishZ, true);
    target.drop = t.Choice("drop", {"Money", "Wood"}, 1);
    target.progressive = t.Bool("progressive", true);
    target.levelChangedToDrop = t.Int("levelChangedToDrop", 0, -1000, 1000);
    target.levelChangedToHealth = t.Int("levelChangedToHealth", 0, -1000, 1000);
    target.dropAmount = t.Int("dropAmount", 0, 0, kMaxAmount, !target.progressive);
    target.health = t.Int("health", 0, 1, kMaxAmount, !target.progressive);
    target.moving = t.Bool("moving", false);
    l.targets.push_back(target);
  }
}

void ReadObstacles(ContentReader& root, LevelSettings& l) {
  for (auto& o : root.Array("obstacles")) {
    o.AllowOnly({"x", "z", "width", "moving"});
    LevelSettings::Obstacle ob;
    ob.x = o.Float("x", 0, -kHalf, kHalf);
    ob.z = o.Float("z", 0, 0, l.finishZ, true);
    ob.width = o.Float("width", 1, 0.2f, 2 * kHalf);
    ob.moving = o.Bool("moving", false);
    if (!ob.moving && (ob.x - ob.width / 2 < -kHalf - 1e-4f || ob.x + ob.width / 2 > kHalf + 1e-4f))
      o.Error("width", "reaches outside the track");
    l.obstacles.push_back(ob);
  }
}

void ReadBridges(ContentReader& root, LevelSettings& l) {
  for (auto& b : root.Array("bridges")) {
    b.AllowOnly({"from", "to", "wood", "planks"});
    LevelSettings::Bridge br;
    br.from = b.Float("from", 0, 0, l.finishZ, true);
    br.to = b.Float("to", 0, 0, l.finishZ, true);
    br.wood = b.Int("wood", 0, 0, kMaxAmount, true);
    br.planks = b.Int("planks", 1, 1, 100, true);
    if (br.to <= br.from) b.Error("to", "must be greater than \"from\"");
    l.bridges.push_back(br);
  }
}

void ReadPickups(ContentReader& root, LevelSettings& l) {
  for (auto& m : root.Array("money")) {
    m.AllowOnly({"x", "z"});
    l.money.push_back({m.Float("x", 0, -kHalf, kHalf), m.Float("z", 0, 0, l.finishZ, true)});
  }
}

}  // namespace

bool ParseLevel(const std::string& text, const std::string& file, LevelSettings& out,
                std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  auto doc = ContentReader::Parse(text, file, &errors);
  if (!doc) return false;
  ContentReader root(*doc, file, "", &errors);
  root.AllowOnly({"WoodNeededForNextLevel", "finishZ", "islandSpawnPoint", "floors", "gates", "targets", "obstacles",
                  "bridges", "money"});
  LevelSettings l;
  l.WoodNeededForNextLevel = root.Int("WoodNeededForNextLevel", 0, 0, kMaxAmount, true);
  l.finishZ = root.Float("finishZ", 100, 5, kMaxLength, true);
  l.islandSpawnPoint = root.Vec3("islandSpawnPoint", {0, 0, l.finishZ + 20}, true);
  if (l.islandSpawnPoint.z <= l.finishZ) root.Error("islandSpawnPoint", "must lie beyond the finish line");
  ReadFloors(root, l);
  ReadGates(root, l);
  ReadTargets(root, l);
  ReadObstacles(root, l);
  ReadBridges(root, l);
  ReadPickups(root, l);
  if (errors.size() != before) return false;
  out = std::move(l);
  return true;
}
