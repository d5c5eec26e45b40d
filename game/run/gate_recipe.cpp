#include "game/run/gate_recipe.h"

#include "engine/physics/collider.h"
#include "engine/ui/ui.h"
#include "game/run/layers.h"

namespace {
engine::ui::Text& AddText(engine::GameObject& panel, const char* name, glm::vec2 pos, int size) {
  auto& rt = engine::ui::CreateUiObject(panel, name);
  rt.SetSizeDelta({GateLook::PANEL_WIDTH, GateLook::PANEL_TALL * 0.5f});
  rt.SetAnchoredPosition(pos);
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = size;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  return text;
}
}  // namespace

Gate& BuildGate(engine::GameObject& object, GateType pType, OperationType pOperation, int pMinRange) {
  object.SetLayer(game::Layers::Gate);
  auto& trigger = object.AddComponent<engine::physics::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {GateLook::TRIGGER_WIDTH, GateLook::TRIGGER_HEIGHT, GateLook::TRIGGER_DEPTH};
  trigger.center = {0.0f, GateLook::TRIGGER_HEIGHT * 0.5f, 0.0f};

  auto& panel = object.CreateChild("Canvas");
  panel.SetLayer(game::Layers::UI);
  panel.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  auto& panelRect = engine::ui::RectOf(panel);
  panelRect.SetSizeDelta({GateLook::PANEL_WIDTH, GateLook::PANEL_TALL});
  panel.transform().SetLocalPosition({0.0f, GateLook::PANEL_HEIGHT, 0.0f});
  panel.transform().SetLocalScale(glm::vec3(1.0f / GateLook::PANEL_UNITS));

  auto& gate = object.AddComponent<Gate>();
  gate.GateType = pType;
  gate.OperationType = pOperation;
  gate.MinRange = pMinRange;
  gate.GateTitleText = &AddText(panel, "Title", {0.0f, GateLook::PANEL_TALL * 0.25f}, 48);
  gate.GateAmountText = &AddText(panel, "Amount", {0.0f, -GateLook::PANEL_TALL * 0.25f}, 64);

  auto& iconRect = engine::ui::CreateUiObject(panel, "Icon");
  iconRect.SetSizeDelta({80.0f, 80.0f});
  iconRect.SetAnchoredPosition({-GateLook::PANEL_WIDTH * 0.5f + 50.0f, GateLook::PANEL_TALL * 0.25f});
  auto& icon = iconRect.gameObject().AddComponent<engine::ui::Image>();
  icon.preserveAspect = true;
  gate.iconSpr = &icon;
  return gate;
}
