#include "game/scenes/island_loader.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/economy/unlockable_initializer.h"
#include "game/economy/unlockable_sign.h"
#include "game/run/game_bridge.h"
#include "game/run/layers.h"
#include "game/run/level.h"
#include "game/scenes/bridge_recipe.h"
#include "game/scenes/island_file.h"
#include "game/ui/value_ui.h"

namespace {

constexpr glm::vec3 kSignTrigger{2.4f, 2.0f, 2.4f};
constexpr float kBoardHeight = 2.2f;
const char* kSpawnDespawn = "Animations/SpawnDespawn";

engine::render::MaterialPtr Paint(const char* name, glm::vec4 color) {
  return std::make_shared<engine::render::Material>(name, color);
}

void Box(engine::GameObject& parent, const std::string& name, glm::vec3 position, glm::vec3 scale,
         const engine::render::MaterialPtr& material) {
  auto& look = parent.CreateChild(name);
  look.transform().SetLocalPosition(position);
  look.transform().SetLocalScale(scale);
  auto& r = look.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(material);
}

void BuildGround(engine::GameObject& island, const IslandSettings::Ground& g, int i) {
  auto& ground = island.CreateChild("Ground" + std::to_string(i));
  ground.SetLayer(game::Layers::IslandGround);
  ground.transform().SetLocalPosition(g.center);
  auto& collider = ground.AddComponent<engine::physics::GroundCollider>();
  collider.size = g.size;
  Box(ground, "Surface", {0, -0.5f, 0}, {g.size.x, 1, g.size.y}, Paint("IslandGround", {0.50f, 0.74f, 0.33f, 1}));
}

// A world-space panel over a sign; texts are in canvas units, 100 to a metre.
engine::GameObject& Panel(engine::GameObject& parent, glm::vec2 size) {
  auto& canvas = parent.CreateChild("Canvas");
  canvas.SetLayer(game::Layers::UI);
  canvas.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  engine::ui::RectOf(canvas).SetSizeDelta(size);
  canvas.transform().SetLocalPosition({0, kBoardHeight, 0});
  canvas.transform().SetLocalScale(glm::vec3(0.01f));
  return canvas;
}

engine::ui::Text& Label(engine::GameObject& canvas, const char* name, glm::vec2 at, glm::vec2 size, int fontSize) {
  auto& rt = engine::ui::CreateUiObject(canvas, name);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = fontSize;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  return text;
}

// A number with its icon, as the counters show it.
ValueUI& Value(engine::GameObject& canvas, const char* name, glm::vec2 at, glm::vec4 iconColor,
               engine::ui::Image** iconOut = nullptr) {
  auto& rt = engine::ui::CreateUiObject(canvas, name);
  rt.SetSizeDelta({260, 100});
  rt.SetAnchoredPosition(at);
  auto& icon = engine::ui::CreateUiObject(rt.gameObject(), "Icon");
  icon.SetSizeDelta({80, 80});
  icon.SetAnchoredPosition({-90, 0});
  auto& image = icon.gameObject().AddComponent<engine::ui::Image>();
  image.color = iconColor;
  if (iconOut) *iconOut = &image;
  auto& text = Label(rt.gameObject(), "Amount", {40, 0}, {180, 100}, 64);
  auto& value = rt.gameObject().AddComponent<ValueUI>();
  value.iconT = &icon.gameObject();
  value.valueText = &text;
  return value;
}

engine::physics::BoxCollider& SignTrigger(engine::GameObject& sign) {
  sign.SetLayer(game::Layers::Sign);
  auto& box = sign.AddComponent<engine::physics::BoxCollider>();
  box.isTrigger = true;
  box.size = kSignTrigger;
  box.center = {0, kSignTrigger.y * 0.5f, 0};
  return box;
}

constexpr glm::vec4 kWoodColor{0.62f, 0.43f, 0.24f, 1};
constexpr glm::vec4 kMoneyColor{0.98f, 0.80f, 0.20f, 1};

void BuildItemSign(engine::GameObject& island, const IslandSettings::ItemSign& s) {
  auto& obj = island.CreateChild("Unlockable_ID_" + std::to_string(static_cast<int>(s.myID)));
  obj.transform().SetLocalPosition(s.position);
  SignTrigger(obj);
  auto& sign = obj.AddComponent<UnlockableSign>();
  sign.myID = s.myID;
  sign.bonusType = s.bonusType;
  sign.costValueType = s.costValueType;
  sign.currCost = s.price;
  sign.rewardAmount = s.rewardAmount;

  auto& board = obj.CreateChild("Sign");
  Box(board, "Plate", {0, 0.05f, 0}, {kSignTrigger.x, 0.1f, kSignTrigger.z}, Paint("SignPlate", {1, 1, 1, 0.8f}));
  auto& canvas = Panel(board, {420, 340});
  auto& boardAnim = board.AddComponent<engine::anim::Animator>();
  boardAnim.LoadController(kSpawnDespawn);
  sign.signAnim = &boardAnim;
  sign.costUI = &Value(canvas, "Cost", {0, -110}, kWoodColor);

  auto& init = obj.AddComponent<UnlockableInitializer>();
  init.titleText = &Label(canvas, "Title", {0, 110}, {420, 90}, 40);
  engine::ui::Image* rewardIcon = nullptr;
  init.valueUI = &Value(canvas, "Reward", {0, 10}, {1, 1, 1, 1}, &rewardIcon);
  init.icon = rewardIcon;

  // The item stays folded away until its "Spawn".
  auto& item = obj.CreateChild("Item");
  item.transform().SetLocalScale(glm::vec3(0));
  const bool wood = s.bonusType == BonusType::BonusWood;
  Box(item, "Body", {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f},
      Paint(wood ? "WoodItem" : "MoneyItem", wood ? kWoodColor : kMoneyColor));
  auto& itemAnim = item.AddComponent<engine::anim::Animator>();
  itemAnim.LoadController(kSpawnDespawn);
  sign.unlockableAnim = &itemAnim;
}

BonusSign& BuildBonusSign(engine::GameObject& island, const IslandSettings::Bonus& b, const char* name) {
  auto& obj = island.CreateChild(name);
  obj.transform().SetLocalPosition(b.position);
  SignTrigger(obj);
  auto& sign = obj.AddComponent<BonusSign>();
  sign.data = std::make_shared<const UpgradableData>(b.data);
  const bool wood = b.data.UpgradeType == BonusType::BonusWood;
  Box(obj, "Plate", {0, 0.05f, 0}, {kSignTrigger.x, 0.1f, kSignTrigger.z}, Paint("BonusPlate", {0.3f, 0.6f, 1, 0.8f}));
  auto& canvas = Panel(obj, {420, 260});
  sign.valueUI = &Value(canvas, "Value", {0, 60}, wood ? kWoodColor : kMoneyColor);
  sign.costUI = &Value(canvas, "Cost", {0, -70}, kWoodColor);
  return sign;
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
    island.UnlocksCount = s.UnlocksCount;
    island.totalWoodForNextBiome = s.totalWoodForNextBiome;
    auto& bridgeObj = root.CreateChild("IslandBridge");
    auto& bridge = bridgeObj.AddComponent<GameBridge>();
    BuildBridge(bridgeObj, bridge, s.bridgeFrom, s.bridgeTo, s.bridgePlanks, 0);
    island.bridge = &bridge;
    for (std::size_t i = 0; i < s.grounds.size(); ++i) BuildGround(root, s.grounds[i], static_cast<int>(i));
    for (const auto& sign : s.signs) BuildItemSign(root, sign);
    if (s.bonusWood.present) island.bonusWood = &BuildBonusSign(root, s.bonusWood, "BonusWood");
    if (s.bonusOfflineEarnings.present)
      island.bonusOfflineEarnings = &BuildBonusSign(root, s.bonusOfflineEarnings, "BonusOfflineEarnings");
    return root;
  });
}
