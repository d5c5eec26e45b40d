#include "game/scenes/bridge_recipe.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/run/layers.h"
#include "game/ui/value_ui.h"

namespace {

engine::GameObject& Plank(engine::GameObject& parent, int i, float z, float length) {
  static const auto wood = std::make_shared<engine::render::Material>("Plank", glm::vec4(0.62f, 0.43f, 0.24f, 1));
  auto& plank = parent.CreateChild("Plank" + std::to_string(i));
  plank.SetLayer(game::Layers::Track);
  plank.transform().SetLocalPosition({0, -BridgeLook::PLANK_THICKNESS * 0.5f, z});
  auto& ground = plank.AddComponent<engine::physics::BoxCollider>();
  ground.size = {BridgeLook::WIDTH, BridgeLook::PLANK_THICKNESS, length};
  auto& look = plank.CreateChild("Board");
  look.transform().SetLocalScale({BridgeLook::WIDTH, BridgeLook::PLANK_THICKNESS, length * 0.92f});
  auto& r = look.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(wood);
  plank.SetActive(false);
  return plank;
}

engine::GameObject& PlankTriggerAt(engine::GameObject& parent, PlankBridge& bridge, int i, float z, float length) {
  auto& t = parent.CreateChild("PlankTrigger" + std::to_string(i));
  t.SetLayer(game::Layers::Plank);
  t.transform().SetLocalPosition({0, 0, z});
  auto& box = t.AddComponent<engine::physics::BoxCollider>();
  box.isTrigger = true;
  // A thin band at the plank's near edge, met before the character would step onto it.
  box.size = {BridgeLook::WIDTH, BridgeLook::TRIGGER_HEIGHT, std::min(0.5f, length)};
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
  sign.transform().SetLocalScale(glm::vec3(0.01f));
  auto& icon = engine::ui::CreateUiObject(sign, "Icon");
  icon.SetSizeDelta({90, 90});
  icon.SetAnchoredPosition({-80, 0});
  icon.gameObject().AddComponent<engine::ui::Image>().color = {0.62f, 0.43f, 0.24f, 1};
  auto& label = engine::ui::CreateUiObject(sign, "Amount");
  label.SetSizeDelta({160, 110});
  label.SetAnchoredPosition({50, 0});
  auto& text = label.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = 72;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  auto& value = sign.AddComponent<ValueUI>();
  value.iconT = &icon.gameObject();
  value.valueText = &text;
  bridge.canvasObj = &sign;
  bridge.woodNeedText = &value;
}

}  // namespace

void BuildBridge(engine::GameObject& object, PlankBridge& bridge, float from, float to, int planks, int wood) {
  bridge.totalWoodNeeded = wood;
  const float length = (to - from) / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    const float z = from + length * (static_cast<float>(i) + 0.5f);
    bridge.woodenPlanks.emplace_back(&Plank(object, i, z, length));
    bridge.triggers.emplace_back(&PlankTriggerAt(object, bridge, i, z, length));
  }
  PriceSign(object, bridge, from);
}
