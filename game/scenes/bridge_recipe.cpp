/*
 * Lays out a bridge across a gap along z: hidden planks, a trigger for each, a price sign, posts
 * at both ends and water below. The planks and triggers go into two lists of the PlankBridge in
 * the same order, so one index means the same stretch of the gap in both. The sign and its value
 * display are handed to the same component. Positions are local to the bridge object, with y = 0
 * as the walking surface.
 */
#include "game/scenes/bridge_recipe.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui.h"
#include "game/look/palette.h"
#include "game/look/props.h"
#include "game/look/sprite_content.h"
#include "game/run/camera_near_fade.h"
#include "game/run/layers.h"
#include "game/widgets/value_ui.h"

namespace {

engine::GameObject& Plank(engine::GameObject& parent, int i, float z, float length) {
  auto& plank = parent.CreateChild("Plank" + std::to_string(i));
  plank.SetLayer(game::Layers::Track);
  // Sunk by half its thickness, so that the plank's top is level with the floor: 0.3 thick, it is
  // centred at -0.15 and spans -0.3 to 0.
  plank.transform().SetLocalPosition({0, -BridgeLook::PLANK_THICKNESS * 0.5f, z});
  auto& ground = plank.AddComponent<engine::physics::BoxCollider>();
  ground.size = {BridgeLook::WIDTH, BridgeLook::PLANK_THICKNESS, length};
  models::Plank(plank, {BridgeLook::WIDTH, BridgeLook::PLANK_THICKNESS, length}, i);
  plank.SetActive(false);
  return plank;
}

// The trigger is a child of the bridge and not of its plank, so it does not depend on the plank,
// which is still inactive when the character arrives.
engine::GameObject& PlankTriggerAt(engine::GameObject& parent, PlankBridge& bridge, int i, float z, float length) {
  auto& t = parent.CreateChild("PlankTrigger" + std::to_string(i));
  t.SetLayer(game::Layers::Plank);
  t.transform().SetLocalPosition({0, 0, z});
  auto& box = t.AddComponent<engine::physics::BoxCollider>();
  box.isTrigger = true;
  // A thin band at the plank's near edge, met before the character would step onto it.
  box.size = {BridgeLook::WIDTH, BridgeLook::TRIGGER_HEIGHT, std::min(0.5f, length)};
  // Half a length back from the plank's middle is its near edge, and the band straddles it. A
  // plank of length 2 centred at z = 2 gets a band 0.5 deep, from 0.75 to 1.25. The box is raised
  // by half its height to stand on the floor.
  box.center = {0, BridgeLook::TRIGGER_HEIGHT * 0.5f, -length * 0.5f};
  t.AddComponent<PlankTrigger>().bridge = &bridge;
  return t;
}

void PriceSign(engine::GameObject& object, PlankBridge& bridge, float from) {
  auto& sign = object.CreateChild("Sign");
  sign.SetLayer(game::Layers::UI);
  sign.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  engine::ui::RectOf(sign).SetSizeDelta({300, 120});
  sign.transform().SetLocalPosition({0, BridgeLook::SIGN_HEIGHT, from});
  // The canvas is laid out in interface units and scaled down to the world: 300 by 120 at 0.015 is
  // 4.5 by 1.8 world units.
  sign.transform().SetLocalScale(glm::vec3(BridgeLook::SIGN_SCALE));
  auto& fade = sign.AddComponent<CameraNearFade>();
  // The fade works through a group on the sign's root, so the plate, icon and amount fade
  // together.
  fade.group = &sign.AddComponent<engine::ui::CanvasGroup>();
  fade.shownDepth = BridgeLook::SIGN_SHOWN_DEPTH;
  fade.goneDepth = BridgeLook::SIGN_GONE_DEPTH;
  auto& plate = engine::ui::CreateUiObject(sign, "Plate");
  plate.SetSizeDelta({300, 120});
  auto& plateImage = plate.gameObject().AddComponent<engine::ui::Image>();
  plateImage.sprite = SpriteShelf::Of(object.engine()).Get(sprite_content::PANEL);
  plateImage.color = {0.1f, 0.1f, 0.15f, 0.75f};
  auto& icon = engine::ui::CreateUiObject(sign, "Icon");
  icon.SetSizeDelta({90, 90});
  icon.SetAnchoredPosition({-80, 0});
  auto& iconImage = icon.gameObject().AddComponent<engine::ui::Image>();
  iconImage.sprite = SpriteShelf::Of(object.engine()).Get(sprite_content::WOOD);
  iconImage.preserveAspect = true;
  auto& label = engine::ui::CreateUiObject(sign, "Amount");
  label.SetSizeDelta({160, 110});
  label.SetAnchoredPosition({50, 0});
  auto& text = label.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = 72;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  auto& value = sign.AddComponent<ValueUI>();
  value.iconT = &icon.gameObject();
  value.valueText = &text;
  // The bridge gets the whole sign as well as the value display, so it can reach either one.
  bridge.canvasObj = &sign;
  bridge.woodNeedText = &value;
}

}  // namespace

// Appends to the bridge's lists without clearing them, so it is meant to run once per bridge; a
// second call would add another set of planks and triggers.
void BuildBridge(engine::GameObject& object, PlankBridge& bridge, float from, float to, int planks, int wood) {
  bridge.totalWoodNeeded = wood;
  const float length = (to - from) / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    // The half step gives the plank's middle. From 1 to 9 with 4 planks the length is 2 and the
    // middles lie at 2, 4, 6 and 8, so the planks meet without gaps.
    const float z = from + length * (static_cast<float>(i) + 0.5f);
    bridge.woodenPlanks.emplace_back(&Plank(object, i, z, length));
    bridge.triggers.emplace_back(&PlankTriggerAt(object, bridge, i, z, length));
  }
  PriceSign(object, bridge, from);
  // Posts where the gap opens and closes, and water below it, so the gap reads as one.
  for (float z : {from, to}) {
    auto& ends = object.CreateChild("Ends");
    ends.transform().SetLocalPosition({0, 0, z});
    models::BridgeEnds(ends, BridgeLook::WIDTH);
  }
  // The water reaches one unit past both ends and three past both sides, so its edges do not show
  // right at the planks. For a gap from 1 to 9 it is 10 long, centred at z = 5.
  models::Show(object, "Water", engine::render::meshes::Cube(), palette::Of("Water", palette::WATER),
               {0, -2.6f, (from + to) * 0.5f}, {BridgeLook::WIDTH + 6, 0.2f, to - from + 2});
}
