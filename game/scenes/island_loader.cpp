#include "game/scenes/island_loader.h"

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/island.h"
#include "game/run/game_bridge.h"
#include "game/run/layers.h"
#include "game/run/level.h"
#include "game/scenes/bridge_recipe.h"
#include "game/scenes/island_file.h"

namespace {

void BuildGround(engine::GameObject& island, const IslandSettings::Ground& g, int i) {
  auto& ground = island.CreateChild("Ground" + std::to_string(i));
  ground.SetLayer(game::Layers::IslandGround);
  ground.transform().SetLocalPosition(g.center);
  auto& collider = ground.AddComponent<engine::physics::GroundCollider>();
  collider.size = g.size;
  auto& look = ground.CreateChild("Surface");
  look.transform().SetLocalPosition({0, -0.5f, 0});
  look.transform().SetLocalScale({g.size.x, 1, g.size.y});
  auto& r = look.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(std::make_shared<engine::render::Material>("IslandGround", glm::vec4(0.50f, 0.74f, 0.33f, 1)));
}

}  // namespace

engine::GameObject* InstantiateIsland(engine::Engine& engine, BiomeType biome) {
  const std::string path = Level::IslandPath(biome);
  const auto text = engine.resources.LoadText(path);
  if (!text) return nullptr;
  IslandSettings s;
  std::vector<std::string> errors;
  if (!ParseIsland(*text, path + ".json", s, errors)) {
    for (const auto& e : errors) engine::Log::Error(e);
    engine::Log::Error("Island \"" + path + "\" was refused");
    return nullptr;
  }
  return &engine.Instantiate([&]() -> engine::GameObject& {
    auto& root = engine.CreateObject(path.substr(path.find('/') + 1));
    auto& island = root.AddComponent<Island>();
    auto& bridgeObj = root.CreateChild("IslandBridge");
    auto& bridge = bridgeObj.AddComponent<GameBridge>();
    BuildBridge(bridgeObj, bridge, s.bridgeFrom, s.bridgeTo, s.bridgePlanks, 0);
    island.bridge = &bridge;
    for (std::size_t i = 0; i < s.grounds.size(); ++i) BuildGround(root, s.grounds[i], static_cast<int>(i));
    return root;
  });
}
