/*
 * Builds the scene objects of a level from its settings. InstantiateLevel loads the text, takes
 * the settings kept from an earlier parse or parses them anew, and passes them to BuildLevel.
 * BuildLevel creates a root with the Level component, then hangs floors, finish, island spawn
 * point, gates, targets, obstacles, bridges and money under it. Along the way it fills the Level
 * component with pointers to parts such as the run floor and the finish line.
 */
#include "game/scenes/level_loader.h"

#include "engine/core/kept_parse.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/look/props.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/drop_base_recipe.h"
#include "game/run/gate_recipe.h"
#include "game/run/layers.h"
#include "game/run/level.h"
#include "game/run/money_item.h"
#include "game/run/move_obstacle.h"
#include "game/run/obstacle.h"
#include "game/scenes/bridge_recipe.h"
#include "game/scenes/island_loader.h"

namespace {

constexpr float kTrackHalf = LevelSettings::TRACK_HALF_WIDTH;
constexpr float kFloorThickness = 1.0f;

// A floor piece: its top face at y = 0 from z `from` to `to`, walkable by the character. Its trim
// goes under `track`, whose pieces never move.
engine::GameObject& BuildFloor(engine::GameObject& parent, engine::GameObject& track, const LevelSettings::Floor& f,
                               const std::string& name) {
  // One material shared by the floor pieces of every level, created on the first call and kept for
  // the life of the program.
  static const auto look = std::make_shared<engine::render::Material>("Track", glm::vec4(0.55f, 0.78f, 0.36f, 1));
  auto& floor = parent.CreateChild(name);
  floor.SetLayer(game::Layers::Track);
  // A unit cube scaled to the piece, its top face at y = 0; the renderer sits on the floor object
  // itself, where the level gives it the biome's ground.
  floor.transform().SetLocalPosition({0, -kFloorThickness * 0.5f, (f.from + f.to) * 0.5f});
  // A floor from -10 to 100 is centred at z 45 and scaled to 7.6 wide, 1 thick and 110 long.
  floor.transform().SetLocalScale({2 * kTrackHalf, kFloorThickness, f.to - f.from});
  floor.AddComponent<engine::physics::BoxCollider>();
  auto& r = floor.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(look);
  // Edges and lane marks ride beside the floor object, unscaled, so the biome's ground stays its own.
  auto& trim = track.CreateChild(name + "Trim");
  models::TrackTrim(trim, 2 * kTrackHalf, f.from, f.to);
  return floor;
}

void BuildFinish(engine::GameObject& root, Level& level, float z) {
  auto& finish = root.CreateChild("Finish");
  finish.transform().SetLocalPosition({0, 0, z});
  level.finishT = &finish;
  auto& arch = root.CreateChild("FinishArch");
  arch.transform().SetLocalPosition({0, 0, z});
  models::FinishLine(arch, 2 * kTrackHalf, 1.2f);
  // Merged before the fireworks are added below, so the merge covers only the arch's own pieces.
  engine::render::CombineStaticMeshes(arch);
  // The tape is what the crossing hides: the character runs through it.
  auto& line = root.CreateChild("FinishLine");
  line.transform().SetLocalPosition({0, 0, z});
  models::FinishTape(line, 2 * kTrackHalf);
  level.triggerObj = &line;
  // Fireworks from both poles.
  for (float side : {-1.0f, 1.0f}) {
    auto& fireworks = arch.CreateChild("Fireworks");
    fireworks.transform().SetLocalPosition({side * (kTrackHalf + 0.3f), 4.6f, 0});
    fireworks.transform().SetLocalEulerAngles({-80, 0, 0});
    auto& burst = models::Burst(fireworks, {{1, 0.35f, 0.3f, 1}, {1, 0.9f, 0.3f, 1}, 60, 9.0f, 0.35f, 1.2f, 0.6f});
    burst.shape = engine::render::ParticleShape::Cone;
    level.finishPS.emplace_back(&burst);
  }
  // The level root carries the finish-line trigger.
  root.SetLayer(game::Layers::Finish);
  auto& trigger = root.AddComponent<engine::physics::BoxCollider>();
  trigger.isTrigger = true;
  // The collider belongs to the root, not to the finish object, so its centre carries the finish
  // z. It spans the track's width, from the ground to 3 high and 0.25 to each side of the line.
  trigger.center = {0, 1.5f, z};
  trigger.size = {2 * kTrackHalf, 3, 0.5f};
}

engine::GameObject& Placed(engine::GameObject& root, const std::string& name, float x, float z) {
  auto& g = root.CreateChild(name);
  g.transform().SetLocalPosition({x, 0, z});
  return g;
}

void BuildTargetAt(engine::GameObject& root, const LevelSettings::Target& t, int i) {
  auto& object = Placed(root, "Target" + std::to_string(i), t.x, t.z);
  DropBase& target = BuildTarget(object, static_cast<DropType>(t.drop));
  target.setValueProgressive = t.progressive;
  target.levelChangedToDrop = t.levelChangedToDrop;
  target.levelChangedToHealth = t.levelChangedToHealth;
  target.dropAmount = t.dropAmount;
  target.health = t.health;
  if (t.moving) object.AddComponent<MoveObstacle>();
}

void BuildObstacleAt(engine::GameObject& root, const LevelSettings::Obstacle& o, int i) {
  auto& object = Placed(root, "Obstacle" + std::to_string(i), o.x, o.z);
  object.SetLayer(game::Layers::Obstacle);
  auto& box = object.AddComponent<engine::physics::BoxCollider>();
  box.isTrigger = true;
  // The trigger has the same size as the barrier drawn below, and its centre at half height, 0.8,
  // puts its underside on the ground.
  box.size = {o.width, 1.6f, 0.8f};
  box.center = {0, 0.8f, 0};
  object.AddComponent<Obstacle>();
  models::Barrier(object.CreateChild("Look"), o.width, 1.6f, 0.8f);
  if (o.moving) object.AddComponent<MoveObstacle>();
}

void BuildBridgeAt(engine::GameObject& root, const LevelSettings::Bridge& b, int i) {
  // The bridge object stays at the root's origin, because from and to are already z positions
  // along the run and go to BuildBridge as they are.
  auto& object = Placed(root, "Bridge" + std::to_string(i), 0, 0);
  auto& bridge = object.AddComponent<BridgeObstacle>();
  BuildBridge(object, bridge, b.from, b.to, b.planks, b.wood);
}

void BuildMoneyAt(engine::GameObject& root, const LevelSettings::Pickup& m, int i) {
  auto& object = Placed(root, "Money" + std::to_string(i), m.x, m.z);
  object.SetLayer(game::Layers::Pickup);
  auto& box = object.AddComponent<engine::physics::BoxCollider>();
  box.isTrigger = true;
  box.size = {1, 1.5f, 1};
  box.center = {0, 0.75f, 0};
  auto& coin = object.CreateChild("Look");
  coin.transform().SetLocalPosition({0, 0.8f, 0});
  models::Coin(coin, 0.8f);
  // The inventory manager is looked up when the coin is picked, not when the level is built, so it
  // need not exist yet at this point.
  object.AddComponent<MoneyItem>().pickedEvent.AddListener([] {
    Require(InventoryManager::Instance, "InventoryManager.Instance", "a money pick-up").PickMoneyEvent();
  });
}

}  // namespace

engine::GameObject& BuildLevel(engine::Engine& engine, const LevelSettings& s, const std::string& name) {
  return engine.Instantiate([&]() -> engine::GameObject& {
    auto& root = engine.CreateObject(name);
    auto& level = root.AddComponent<Level>();
    // This only stores the island builder; BuildLevel itself makes no island, just the point where
    // one goes.
    level.makeIsland = &InstantiateIslandFor;
    level.WoodNeededForNextLevel = s.WoodNeededForNextLevel;
    auto& track = root.CreateChild("Track");
    // Entry order matters: the first floor becomes the run floor and the others go to otherFloors.
    // With an empty list runFloor would not be set here, which ParseLevel rules out by demanding
    // at least one floor.
    for (std::size_t i = 0; i < s.floors.size(); ++i) {
      auto& floor = BuildFloor(root, track, s.floors[i], i == 0 ? "RunFloor" : "Floor" + std::to_string(i));
      if (i == 0)
        level.runFloor = &floor;
      else
        level.otherFloors.emplace_back(&floor);
    }
    // Curbs and lane marks of every floor piece: one draw call each instead of one a piece.
    engine::render::CombineStaticMeshes(track);
    BuildFinish(root, level, s.finishZ);
    auto& spawn = root.CreateChild("IslandSpawnPoint");
    spawn.transform().SetLocalPosition(s.islandSpawnPoint);
    level.islandSpawnPoint = &spawn;
    for (std::size_t i = 0; i < s.gates.size(); ++i) {
      const auto& g = s.gates[i];
      auto& gate = root.CreateChild("Gate" + std::to_string(i));
      gate.transform().SetLocalPosition({g.x, 0, g.z});
      BuildGate(gate, static_cast<GateType>(g.type), static_cast<OperationType>(g.operation), g.amount, g.width);
    }
    for (std::size_t i = 0; i < s.targets.size(); ++i) BuildTargetAt(root, s.targets[i], static_cast<int>(i));
    for (std::size_t i = 0; i < s.obstacles.size(); ++i) BuildObstacleAt(root, s.obstacles[i], static_cast<int>(i));
    for (std::size_t i = 0; i < s.bridges.size(); ++i) BuildBridgeAt(root, s.bridges[i], static_cast<int>(i));
    for (std::size_t i = 0; i < s.money.size(); ++i) BuildMoneyAt(root, s.money[i], static_cast<int>(i));
    return root;
  });
}

engine::GameObject* InstantiateLevel(engine::Engine& engine, const std::string& resourcePath) {
  static engine::KeptParse<LevelSettings> kept;
  auto text = engine.resources.LoadText(resourcePath);
  if (!text) return nullptr;
  // The root is named after the last part of the path: "Levels/Level_7" gives "Level_7", and a
  // path without a slash is used whole.
  const auto slash = resourcePath.find_last_of('/');
  const std::string name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  // Kept settings are looked up by path and text together, and a hit skips parsing and checking.
  // Refused files are not kept, so each attempt on one parses it again and logs its errors again.
  if (const LevelSettings* settings = kept.Find(resourcePath, *text)) return &BuildLevel(engine, *settings, name);
  LevelSettings settings;
  std::vector<std::string> errors;
  const std::string file = resourcePath + ".json";
  if (!ParseLevel(*text, file, settings, errors)) {
    for (const auto& e : errors) engine::Log::Error(e);
    engine::Log::Error("Level \"" + resourcePath + "\" was refused");
    return nullptr;
  }
  // Text and settings are given up to the store here, so the build uses what Keep returns and not
  // the locals.
  return &BuildLevel(engine, kept.Keep(resourcePath, std::move(*text), std::move(settings)), name);
}
