/*
 * Turns the JSON text of a level into checked settings. The top-level numbers come first, because
 * the finish line bounds the z of the entries along the run; then each array is read, and an entry
 * is stored even when one of its fields was refused. Problems gather in the caller's error list.
 * ReadLevel hands over whatever it could read, while ParseLevel wraps it and releases settings
 * only when no error was added.
 */
#include "game/scenes/level_file.h"

#include <cmath>

#include "game/run/gate_type.h"
#include "game/scenes/content_reader.h"

namespace {

constexpr float kTrackHalfWidth = LevelSettings::TRACK_HALF_WIDTH;
constexpr float kMaxLength = LevelSettings::MAX_LENGTH;
constexpr int kMaxWood = LevelSettings::MAX_WOOD;
// The reader gives a choice as its index in the list, and that index is later cast to GateType, so
// the order here must match the enum. The operations below follow the same rule with
// OperationType.
const std::initializer_list<const char*> kGateTypes = {"FireRate",   "Wood",       "WalkSpeed", "ChopSpeed",
                                                       "DoubleShot", "TripleShot", "Money",     "Damage"};
const std::initializer_list<const char*> kOperations = {"Add", "Multiply", "Subtract", "Divide", "None"};
constexpr int kDivide = static_cast<int>(OperationType::Divide);

void ReadFloors(ContentReader& root, LevelSettings& l) {
  for (auto& f : root.Array("floors", LevelSettings::MAX_FLOORS, true)) {
    f.AllowOnly({"from", "to"});
    LevelSettings::Floor floor{f.Float("from", 0, -50, kMaxLength, true), f.Float("to", 0, -50, kMaxLength, true)};
    if (floor.to <= floor.from) f.Error("to", "must be greater than \"from\"");
    l.floors.push_back(floor);
  }
  if (l.floors.empty()) root.Error("floors", "needs at least the run floor");
}

void ReadGates(ContentReader& root, LevelSettings& l) {
  for (auto& g : root.Array("gates", LevelSettings::MAX_GATES)) {
    g.AllowOnly({"x", "z", "type", "operation", "amount", "width"});
    LevelSettings::Gate gate;
    gate.x = g.Float("x", 0, -kTrackHalfWidth, kTrackHalfWidth);
    gate.z = g.Float("z", 0, 0, l.finishZ, true);
    gate.type = g.Choice("type", kGateTypes, 0, true);
    gate.operation = g.Choice("operation", kOperations, 0, true);
    // Type and operation must be read before this, since they set the upper bound: a Wood gate may
    // add up to 10000 but multiply by at most 10.
    gate.amount = g.Int("amount", 0, 0, LevelSettings::MaxGateAmount(gate.type, gate.operation), true);
    if (gate.operation == kDivide && gate.amount == 0) g.Error("amount", "a divide gate cannot divide by 0");
    gate.width = g.Float("width", 2 * kTrackHalfWidth, LevelSettings::MIN_GATE_WIDTH, 2 * kTrackHalfWidth);
    // The default width is the full 7.6, so a gate at x 1 without its own width reaches 1 + 3.8 =
    // 4.8 and is refused; with width 3.8 at x 1.9 it ends at 3.8 and passes. The small tolerance
    // absorbs float rounding.
    if (std::abs(gate.x) + gate.width / 2 > kTrackHalfWidth + 1e-4f) g.Error("width", "reaches outside the track");
    l.gates.push_back(gate);
  }
}

void ReadTargets(ContentReader& root, LevelSettings& l) {
  for (auto& t : root.Array("targets", LevelSettings::MAX_TARGETS)) {
    t.AllowOnly({"x", "z", "drop", "progressive", "levelChangedToDrop", "levelChangedToHealth", "dropAmount", "health",
                 "moving"});
    LevelSettings::Target target;
    target.x = t.Float("x", 0, -kTrackHalfWidth, kTrackHalfWidth);
    target.z = t.Float("z", 0, 0, l.finishZ, true);
    target.drop = t.Choice("drop", {"Money", "Wood"}, 1);
    target.progressive = t.Bool("progressive", true);
    target.levelChangedToDrop = t.Int("levelChangedToDrop", 0, -1000, 1000);
    target.levelChangedToHealth = t.Int("levelChangedToHealth", 0, -1000, 1000);
    // Drop amount and health are required only when the target is not progressive, so that flag
    // must be read first.
    target.dropAmount = t.Int("dropAmount", 0, 0, kMaxWood, !target.progressive);
    target.health = t.Int("health", 0, 1, LevelSettings::MAX_HEALTH, !target.progressive);
    target.moving = t.Bool("moving", false);
    l.targets.push_back(target);
  }
}

void ReadObstacles(ContentReader& root, LevelSettings& l) {
  for (auto& o : root.Array("obstacles", LevelSettings::MAX_OBSTACLES)) {
    o.AllowOnly({"x", "z", "width", "moving"});
    LevelSettings::Obstacle ob;
    ob.x = o.Float("x", 0, -kTrackHalfWidth, kTrackHalfWidth);
    ob.z = o.Float("z", 0, 0, l.finishZ, true);
    ob.width = o.Float("width", 1, 0.2f, 2 * kTrackHalfWidth);
    ob.moving = o.Bool("moving", false);
    // A moving obstacle is exempt from this check; its x and width are bounded only one by one.
    if (!ob.moving && (ob.x - ob.width / 2 < -kTrackHalfWidth - 1e-4f || ob.x + ob.width / 2 > kTrackHalfWidth + 1e-4f))
      o.Error("width", "reaches outside the track");
    l.obstacles.push_back(ob);
  }
}

void ReadBridges(ContentReader& root, LevelSettings& l) {
  for (auto& b : root.Array("bridges", LevelSettings::MAX_BRIDGES)) {
    b.AllowOnly({"from", "to", "wood", "planks"});
    LevelSettings::Bridge br;
    br.from = b.Float("from", 0, 0, l.finishZ, true);
    br.to = b.Float("to", 0, 0, l.finishZ, true);
    br.wood = b.Int("wood", 0, 0, kMaxWood, true);
    br.planks = b.Int("planks", 1, 1, 100, true);
    if (br.to <= br.from) b.Error("to", "must be greater than \"from\"");
    l.bridges.push_back(br);
  }
}

void ReadPickups(ContentReader& root, LevelSettings& l) {
  for (auto& m : root.Array("money", LevelSettings::MAX_PICKUPS)) {
    m.AllowOnly({"x", "z"});
    l.money.push_back({m.Float("x", 0, -kTrackHalfWidth, kTrackHalfWidth), m.Float("z", 0, 0, l.finishZ, true)});
  }
}

}  // namespace

// Highest amount a gate of this kind may carry. Divide shares the bound of Multiply; Subtract and
// None share that of Add. Amounts in tenths get ten times the room: a FireRate gate adding 100
// adds 10.0, and a Damage gate multiplying by 100 means a factor of 10.
int LevelSettings::MaxGateAmount(int type, int operation) {
  const auto op = static_cast<OperationType>(operation);
  const bool multiplying = op == OperationType::Multiply || op == OperationType::Divide;
  switch (static_cast<GateType>(type)) {
    case GateType::FireRate: return multiplying ? 10 : 100;  // an adding amount is tenths
    case GateType::Damage: return multiplying ? 100 : 1000;  // a multiplying amount is tenths
    case GateType::Wood:
    case GateType::Money: return multiplying ? 10 : 10000;
    default: return 100;  // the amount is not used
  }
}

bool ReadLevel(const std::string& text, const std::string& file, LevelSettings& out, std::vector<std::string>& errors) {
  auto doc = ContentReader::Parse(text, file, &errors);
  if (!doc) return false;
  ContentReader root(*doc, file, "", &errors);
  root.AllowOnly({"WoodNeededForNextLevel", "finishZ", "islandSpawnPoint", "floors", "gates", "targets", "obstacles",
                  "bridges", "money"});
  LevelSettings l;
  l.WoodNeededForNextLevel = root.Int("WoodNeededForNextLevel", 0, 0, kMaxWood, true);
  l.finishZ = root.Float("finishZ", 100, 5, kMaxLength, true);
  constexpr float far = LevelSettings::MAX_ISLAND_DISTANCE;
  l.islandSpawnPoint =
      root.Vec3("islandSpawnPoint", {0, 0, l.finishZ + 20}, {-far, -far, 0}, {far, far, l.finishZ + far}, true);
  // The range above starts at z 0, so this check is what keeps the island off the run: with
  // finishZ 100, z must be above 100 and at most 300.
  if (l.islandSpawnPoint.z <= l.finishZ) root.Error("islandSpawnPoint", "must lie beyond the finish line");
  ReadFloors(root, l);
  ReadGates(root, l);
  ReadTargets(root, l);
  ReadObstacles(root, l);
  ReadBridges(root, l);
  ReadPickups(root, l);
  out = std::move(l);
  return true;
}

bool ParseLevel(const std::string& text, const std::string& file, LevelSettings& out,
                std::vector<std::string>& errors) {
  // The list may already hold the caller's earlier errors, so only growth counts: 2 before and 3
  // after means this file is refused, and out stays untouched.
  const std::size_t before = errors.size();
  LevelSettings l;
  if (!ReadLevel(text, file, l, errors) || errors.size() != before) return false;
  out = std::move(l);
  return true;
}
