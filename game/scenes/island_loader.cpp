/*
 * Builds an island's game objects from its settings file: bridge, grounds with plants, item signs
 * and bonus signs. LoadIsland gets the settings, from a kept parse when it can, and BuildIsland
 * turns them into an object tree under a root with the Island component. InstantiateIsland gives
 * null when the biome's file can't be used, while InstantiateIslandFor goes on to the other
 * biomes' files and then to the built-in text. The settings and the biome passed to BuildIsland
 * are separate, so a substitute file still gets the name and look of the biome that was asked for.
 */
#include "game/scenes/island_loader.h"

#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/kept_parse.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/economy/bonus_sign.h"
#include "game/economy/island.h"
#include "game/economy/unlockable_initializer.h"
#include "game/economy/unlockable_sign.h"
#include "game/look/palette.h"
#include "game/look/props.h"
#include "game/look/sprite_content.h"
#include "game/run/game_bridge.h"
#include "game/run/layers.h"
#include "game/run/level.h"
#include "game/scenes/bridge_recipe.h"
#include "game/scenes/built_in_content.h"
#include "game/scenes/island_file.h"
#include "game/widgets/value_ui.h"

namespace {

// In metres. The pad is drawn to the same x and z, so the visible rim marks where the trigger
// lies; change both through this one value.
constexpr glm::vec3 kSignTrigger{2.4f, 2.0f, 2.4f};
constexpr float kBoardHeight = 2.2f;
// Boards in canvas units (100 to a metre): narrow and low enough that the rows of an island stand
// apart on the screen, and its outer columns on it, from a tall phone to a tablet.
constexpr glm::vec2 kItemBoard{320, 240};
// Lower than the item board because a bonus sign has two rows and no title.
constexpr glm::vec2 kBonusBoard{320, 180};
const char* kSpawnDespawn = "Animations/SpawnDespawn";

// The scale goes on a child made for the mesh alone, so the parent's other children are not
// stretched with it.
void Box(engine::GameObject& parent, const std::string& name, glm::vec3 position, glm::vec3 scale,
         const engine::render::MaterialPtr& material) {
  auto& look = parent.CreateChild(name);
  look.transform().SetLocalPosition(position);
  look.transform().SetLocalScale(scale);
  auto& r = look.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(material);
}

struct IslandLook {
  glm::vec4 ground;
  models::Prop plant, other;
};
// An enum value without its own case gets the Hills look.
IslandLook LookOf(BiomeType biome) {
  switch (biome) {
    case BiomeType::Desert: return {{0.98f, 0.84f, 0.55f, 1}, models::Prop::Cactus, models::Prop::Rock};
    case BiomeType::Snow: return {{0.95f, 0.97f, 1.0f, 1}, models::Prop::SnowPine, models::Prop::Rock};
    case BiomeType::Forest: return {{0.38f, 0.64f, 0.30f, 1}, models::Prop::Pine, models::Prop::Bush};
    case BiomeType::Hills:
    default: return {{0.56f, 0.82f, 0.36f, 1}, models::Prop::Tree, models::Prop::Bush};
  }
}

void BuildGround(engine::GameObject& island, const IslandSettings::Ground& g, int i, const IslandLook& look) {
  auto& ground = island.CreateChild("Ground" + std::to_string(i));
  ground.SetLayer(game::Layers::IslandGround);
  ground.transform().SetLocalPosition(g.center);
  auto& collider = ground.AddComponent<engine::physics::GroundCollider>();
  collider.size = g.size;
  // Half a metre down with a height of 1, the slab's top lies at y 0 of the ground object, level
  // with g.center.
  Box(ground, "Surface", {0, -0.5f, 0}, {g.size.x, 1, g.size.y}, palette::Of("IslandGround", look.ground));
  // A sandy shore a step below the edge, and plants along the sides, clear of the walkable middle.
  Box(ground, "Shore", {0, -1.6f, 0}, {g.size.x + 2.4f, 2, g.size.y + 2.4f},
      palette::Of("Shore", {0.96f, 0.86f, 0.6f, 1}));
  // One plant per 4 m on each side, at least two. A length of 20 gives 5, at z -8, -4, 0, 4 and 8:
  // each sits in the middle of an equal slice, so none stands on the end edge.
  const int perSide = std::max(2, static_cast<int>(g.size.y / 4.0f));
  for (int k = 0; k < perSide; ++k)
    for (float side : {-1.0f, 1.0f}) {
      const float z = -g.size.y / 2 + g.size.y * (static_cast<float>(k) + 0.5f) / static_cast<float>(perSide);
      // The bool adds 1 on the positive x side, which shifts the pattern: with five per side the
      // other prop falls at k 0 and 3 on the negative side and at k 2 on the positive one, so the
      // two rows do not mirror each other.
      const models::Prop prop = (k + (side > 0)) % 3 == 0 ? look.other : look.plant;
      models::Scenery(ground, prop, {side * (g.size.x / 2 - 0.8f), 0, z}, 1.1f + 0.15f * static_cast<float>(k % 3),
                      40.0f * static_cast<float>(k));
    }
}

// A world-space panel over a sign; texts are in canvas units, 100 to a metre.
engine::GameObject& Panel(engine::GameObject& parent, glm::vec2 size) {
  auto& canvas = parent.CreateChild("Canvas");
  canvas.SetLayer(game::Layers::UI);
  canvas.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  engine::ui::RectOf(canvas).SetSizeDelta(size);
  canvas.transform().SetLocalPosition({0, kBoardHeight, 0});
  // At this scale a 320 by 240 board is 3.2 m wide and 2.4 m high.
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
  // Titles are translated: shrink rather than spill out of the sign.
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = fontSize;
  text.resizeTextMinSize = fontSize / 2;
  return text;
}

// A number with its icon, as the counters show it; the icon's picture by resource path, or none
// when the sign sets it itself.
ValueUI& Value(engine::GameObject& canvas, const char* name, glm::vec2 at, const char* iconPath,
               engine::ui::Image** iconOut = nullptr) {
  auto& rt = engine::ui::CreateUiObject(canvas, name);
  rt.SetSizeDelta({300, 80});
  rt.SetAnchoredPosition(at);
  auto& icon = engine::ui::CreateUiObject(rt.gameObject(), "Icon");
  icon.SetSizeDelta({64, 64});
  // With centred pivots the icon ends at x -63 and the amount's box starts at -60, so moving or
  // resizing one means adjusting the other.
  icon.SetAnchoredPosition({-95, 0});
  auto& image = icon.gameObject().AddComponent<engine::ui::Image>();
  // With a null path no picture is set here; that is left to whoever took the image through
  // iconOut.
  if (iconPath) image.sprite = SpriteShelf::Of(canvas.engine()).Get(iconPath);
  image.preserveAspect = true;
  if (iconOut) *iconOut = &image;
  // Left-aligned after the icon and never wrapped: "+10/h" stays on one line.
  auto& text = Label(rt.gameObject(), "Amount", {60, 0}, {240, 80}, 56);
  text.alignment = engine::ui::TextAnchor::MiddleLeft;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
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
  // Raised by half its height, so the box stands on the sign's origin and reaches from y 0 to 2
  // instead of sinking halfway into the ground.
  box.center = {0, kSignTrigger.y * 0.5f, 0};
  return box;
}

const char* CostIcon(ValueType type) { return type == ValueType::Money ? sprite_content::MONEY : sprite_content::WOOD; }

// The pad a sign stands on: a rim and a lighter top, flat on the ground.
void Pad(engine::GameObject& parent, glm::vec4 top) {
  Box(parent, "Rim", {0, 0.04f, 0}, {kSignTrigger.x, 0.08f, kSignTrigger.z},
      palette::Of("CrateRim", palette::WOOD_DARK));
  // The plate's top is at 0.11 and the rim's at 0.08, so the two faces do not share a plane and
  // flicker; the rim shows 0.15 wide on each side.
  Box(parent, "Plate", {0, 0.06f, 0}, {kSignTrigger.x - 0.3f, 0.1f, kSignTrigger.z - 0.3f},
      palette::Of(top == palette::WHITE ? "SignPad" : "BonusPad", top));
}

// A dark rounded plate behind a sign's texts, so they read over any ground.
void Backing(engine::GameObject& canvas, glm::vec2 size) {
  auto& rt = engine::ui::CreateUiObject(canvas, "Backing");
  rt.SetSizeDelta(size);
  auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
  image.sprite = SpriteShelf::Of(canvas.engine()).Get(sprite_content::PANEL);
  image.color = {0.1f, 0.1f, 0.15f, 0.6f};
  image.raycastTarget = false;
}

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

  // Board and item are sibling children with an animator each, so one can fold away while the
  // other unfolds.
  auto& board = obj.CreateChild("Sign");
  Pad(board, palette::WHITE);
  auto& canvas = Panel(board, kItemBoard);
  Backing(canvas, kItemBoard);
  auto& boardAnim = board.AddComponent<engine::anim::Animator>();
  boardAnim.LoadController(kSpawnDespawn);
  sign.signAnim = &boardAnim;
  sign.costUI = &Value(canvas, "Cost", {0, -74}, CostIcon(s.costValueType));

  auto& init = obj.AddComponent<UnlockableInitializer>();
  init.titleText = &Label(canvas, "Title", {0, 80}, {312, 60}, 30);
  // The reward's picture is left to the initializer, which gets the image through this pointer.
  // Value fills it in, so that call must come before the pointer is read.
  engine::ui::Image* rewardIcon = nullptr;
  init.valueUI = &Value(canvas, "Reward", {0, 4}, nullptr, &rewardIcon);
  init.icon = rewardIcon;

  // The item stays folded away until its "Spawn".
  auto& item = obj.CreateChild("Item");
  item.transform().SetLocalScale(glm::vec3(0));
  if (s.bonusType == BonusType::BonusWood)
    models::WoodStore(item);
  else
    models::GoldStall(item);
  auto& itemAnim = item.AddComponent<engine::anim::Animator>();
  itemAnim.LoadController(kSpawnDespawn);
  sign.unlockableAnim = &itemAnim;
}

BonusSign& BuildBonusSign(engine::GameObject& island, const IslandSettings::Bonus& b, const char* name) {
  auto& obj = island.CreateChild(name);
  obj.transform().SetLocalPosition(b.position);
  SignTrigger(obj);
  auto& sign = obj.AddComponent<BonusSign>();
  // The sign holds its own immutable copy, because b belongs to the caller and may be gone once
  // the island is built.
  sign.data = std::make_shared<const UpgradableData>(b.data);
  const bool wood = b.data.UpgradeType == BonusType::BonusWood;
  Pad(obj, {0.35f, 0.65f, 1.0f, 1});
  auto& canvas = Panel(obj, kBonusBoard);
  Backing(canvas, kBonusBoard);
  sign.valueUI = &Value(canvas, "Value", {0, 42}, wood ? sprite_content::WOOD : sprite_content::MONEY);
  sign.costUI = &Value(canvas, "Cost", {0, -42}, sprite_content::WOOD);
  return sign;
}

// The objects of checked settings, under a new root of the active scene that carries `Island`.
engine::GameObject& BuildIsland(engine::Engine& engine, const IslandSettings& s, BiomeType biome) {
  const std::string path = Level::IslandPath(biome);
  return engine.Instantiate([&]() -> engine::GameObject& {
    // Takes the part after the first slash; a path without one is used whole, as npos + 1 wraps to
    // 0.
    auto& root = engine.CreateObject(path.substr(path.find('/') + 1));
    auto& island = root.AddComponent<Island>();
    island.UnlocksCount = s.UnlocksCount;
    island.totalWoodForNextBiome = s.totalWoodForNextBiome;
    auto& bridgeObj = root.CreateChild("IslandBridge");
    auto& bridge = bridgeObj.AddComponent<GameBridge>();
    BuildBridge(bridgeObj, bridge, s.bridgeFrom, s.bridgeTo, s.bridgePlanks, 0);
    island.bridge = &bridge;
    const IslandLook look = LookOf(biome);
    for (std::size_t i = 0; i < s.grounds.size(); ++i) BuildGround(root, s.grounds[i], static_cast<int>(i), look);
    for (const auto& sign : s.signs) BuildItemSign(root, sign);
    if (s.bonusWood.present) island.bonusWood = &BuildBonusSign(root, s.bonusWood, "BonusWood");
    if (s.bonusOfflineEarnings.present)
      island.bonusOfflineEarnings = &BuildBonusSign(root, s.bonusOfflineEarnings, "BonusOfflineEarnings");
    return root;
  });
}

// The settings of the biome's island file; nothing (and the problems logged) when it is missing or refused.
std::optional<IslandSettings> LoadIsland(engine::Engine& engine, BiomeType biome) {
  // Shared by all calls for the life of the program. Only settings that passed ParseIsland are
  // kept, so a refused file is parsed and its errors logged again on each request.
  static engine::KeptParse<IslandSettings> kept;
  const std::string path = Level::IslandPath(biome);
  auto text = engine.resources.LoadText(path);
  if (!text) return std::nullopt;
  // The text is loaded each time and looked up together with the path; a hit returns a copy, so
  // callers can't alter the kept settings.
  if (const IslandSettings* settings = kept.Find(path, *text)) return *settings;
  IslandSettings s;
  std::vector<std::string> errors;
  if (!ParseIsland(*text, path + ".json", s, errors)) {
    for (const auto& e : errors) engine::Log::Error(e);
    engine::Log::Error("Island \"" + path + "\" was refused");
    return std::nullopt;
  }
  return kept.Keep(path, std::move(*text), std::move(s));
}

// The message promises a substitute, so it fits only a caller like InstantiateIslandFor, which
// goes on to another source afterwards.
void TellRefused(engine::Engine& engine, BiomeType biome) {
  const std::string path = Level::IslandPath(biome);
  const std::string text = "The island could not be loaded from " + path + ".json; another island stands in.";
  engine::Log::Error(text);
  engine.notices.Post("content.island." + path, text);
}

}  // namespace

engine::GameObject* InstantiateIsland(engine::Engine& engine, BiomeType biome) {
  auto s = LoadIsland(engine, biome);
  return s ? &BuildIsland(engine, *s, biome) : nullptr;
}

engine::GameObject& InstantiateIslandFor(engine::Engine& engine, BiomeType biome) {
  // The requested biome is tried first and skipped in the fixed list: Snow gives Snow, Hills,
  // Desert, Forest.
  std::vector<BiomeType> order{biome};
  for (BiomeType other : {BiomeType::Hills, BiomeType::Desert, BiomeType::Snow, BiomeType::Forest})
    if (other != biome) order.push_back(other);
  for (BiomeType from : order) {
    if (auto s = LoadIsland(engine, from)) return BuildIsland(engine, *s, biome);
    TellRefused(engine, from);
  }
  IslandSettings s;
  std::vector<std::string> errors;
  // The last resort goes through the same checks as a file. The function returns a reference, so
  // an island is built either way: on errors they are logged and s keeps its defaults, with no
  // grounds or signs.
  ParseIsland(BuiltInIslandText(), BUILT_IN_ISLAND_FILE, s, errors);
  for (const auto& e : errors) engine::Log::Error(e);
  return BuildIsland(engine, s, biome);
}
