#include "game/run/gate_recipe.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/ui/ui.h"
#include "game/look/palette.h"
#include "game/look/props.h"
#include "game/look/sprite_content.h"
#include "game/run/layers.h"

namespace {
engine::ui::Text& AddText(engine::GameObject& panel, const char* name, glm::vec2 pos, float width, int size) {
  auto& rt = engine::ui::CreateUiObject(panel, name);
  rt.SetSizeDelta({width, GateLook::PANEL_TALL * 0.5f});
  rt.SetAnchoredPosition(pos);
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = size;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  // Titles are translated: shrink rather than run past the plate.
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = size;
  text.resizeTextMinSize = size / 2;
  return text;
}

// Paints the frame and the plate green for a gate that helps and red for one that harms, once the
// gate has worked out which it is at its own start (it was added before this, so it starts first).
class GateFace : public engine::Component {
 public:
  engine::Ref<Gate> gate;
  engine::Ref<engine::GameObject> frame;
  engine::Ref<engine::ui::Image> plate;

 protected:
  void Start() override {
    if (!gate) return;
    if (frame) models::GateColours(*frame, gate->isPositive);
    if (plate) plate->color = glm::vec4(glm::vec3(gate->isPositive ? palette::GOOD : palette::BAD) * 0.85f, 0.92f);
  }
};
}  // namespace

Gate& BuildGate(engine::GameObject& object, GateType pType, OperationType pOperation, int pMinRange, float width) {
  const float plateWidth = GateLook::PanelWidth(width);
  object.SetLayer(game::Layers::Gate);
  auto& trigger = object.AddComponent<engine::physics::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {width, GateLook::TRIGGER_HEIGHT, GateLook::TRIGGER_DEPTH};
  trigger.center = {0.0f, GateLook::TRIGGER_HEIGHT * 0.5f, 0.0f};
  auto& frame = models::GateFrame(object, width, GateLook::FRAME_HEIGHT);

  auto& panel = object.CreateChild("Canvas");
  panel.SetLayer(game::Layers::UI);
  auto& canvas = panel.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::RenderMode::WorldSpace;
  // Over the targets' plates even where a plate stands nearer: the gate's choice must stay readable.
  canvas.sortingOrder = GateLook::PANEL_SORTING_ORDER;
  auto& panelRect = engine::ui::RectOf(panel);
  panelRect.SetSizeDelta({plateWidth, GateLook::PANEL_TALL});
  // Just in front of the frame's sheet, toward the camera.
  panel.transform().SetLocalPosition({0.0f, GateLook::PANEL_HEIGHT, -0.1f});
  panel.transform().SetLocalScale(glm::vec3(1.0f / GateLook::PANEL_UNITS));
  auto& plateRect = engine::ui::CreateUiObject(panel, "Plate");
  plateRect.SetSizeDelta({plateWidth, GateLook::PANEL_TALL});
  auto& plate = plateRect.gameObject().AddComponent<engine::ui::Image>();
  plate.sprite = SpriteShelf::Of(object.engine()).Get(sprite_content::PANEL);
  plate.raycastTarget = false;

  auto& gate = object.AddComponent<Gate>();
  gate.GateType = pType;
  gate.OperationType = pOperation;
  gate.MinRange = pMinRange;
  gate.GateTitleText = &AddText(panel, "Title", {0.0f, GateLook::PANEL_TALL * 0.25f}, plateWidth, 52);
  gate.GateAmountText = &AddText(panel, "Amount", {0.0f, -GateLook::PANEL_TALL * 0.2f}, plateWidth, 90);

  auto& iconRect = engine::ui::CreateUiObject(panel, "Icon");
  // Beside the texts on a wide plate; over the plate's left corner on a narrow one.
  const float iconSize = std::min(90.0f, plateWidth * 0.3f);
  iconRect.SetSizeDelta({iconSize, iconSize});
  iconRect.SetAnchoredPosition({-plateWidth * 0.5f + iconSize * 0.5f + 25.0f, 0.0f});
  auto& icon = iconRect.gameObject().AddComponent<engine::ui::Image>();
  icon.preserveAspect = true;
  gate.iconSpr = &icon;

  auto& face = object.AddComponent<GateFace>();
  face.gate = &gate;
  face.frame = &frame;
  face.plate = &plate;
  return gate;
}
