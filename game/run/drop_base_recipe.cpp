/*
 * Assembles a whole destructible target under one object, from its colliders to its number plate.
 * BuildTarget adds the DropBase early, then makes the parts child by child and stores each one it
 * will need in the DropBase's fields, so they are wired before it starts. BuildPieces makes the
 * hidden broken model, and AddRow makes one icon and number of the plate. The drop type settles
 * the looks: money brings a safe with a coin, wood a crate with a log.
 */
#include "game/run/drop_base_recipe.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui.h"
#include "game/look/props.h"
#include "game/look/sprite_content.h"
#include "game/run/broken_pieces.h"
#include "game/run/camera_near_fade.h"
#include "game/run/hittable_base.h"
#include "game/run/layers.h"

namespace {

// One row of the plate: an icon, then its number.
engine::ui::Text& AddRow(engine::GameObject& panel, const char* name, float y, const char* sprite, int size) {
  auto& icon = engine::ui::CreateUiObject(panel, std::string(name) + "Icon");
  icon.SetSizeDelta({TargetLook::ICON_SIZE, TargetLook::ICON_SIZE});
  // Starts at the plate's left edge, then moves in by half an icon and a margin of 14: -110 + 31 +
  // 14 = -65, so the icon spans -96 to -34.
  icon.SetAnchoredPosition({-TargetLook::PLATE_WIDTH * 0.5f + TargetLook::ICON_SIZE * 0.5f + 14.0f, y});
  auto& image = icon.gameObject().AddComponent<engine::ui::Image>();
  image.sprite = SpriteShelf::Of(panel.engine()).Get(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  auto& rt = engine::ui::CreateUiObject(panel, name);
  // 220 - 62 - 28 leaves 130 for the number. Its centre at 110 - 65 - 10 = 35 makes it span -30 to
  // 100, clear of the icon's right edge at -34.
  const float textWidth = TargetLook::PLATE_WIDTH - TargetLook::ICON_SIZE - 28.0f;
  rt.SetSizeDelta({textWidth, TargetLook::PANEL_TALL * 0.5f});
  rt.SetAnchoredPosition({TargetLook::PLATE_WIDTH * 0.5f - textWidth * 0.5f - 10.0f, y});
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = size;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  // A number wider than its box runs past the edge instead of wrapping onto a second line.
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  return text;
}

void BuildPieces(engine::GameObject& object, DropBase& target, bool safe) {
  auto& broken = object.CreateChild("Breaked");
  // This 0.01 and the pieces' own scale of 100 cancel out, so the pieces show at their true size.
  // Changing one without the other, or without startScale in BrokenPieces, would resize them.
  broken.transform().SetLocalScale(glm::vec3(0.01f));
  auto& brokenPieces = broken.AddComponent<BrokenPieces>();
  const float s = TargetLook::PIECE_SIZE;
  for (int i = 0; i < TargetLook::PIECES; ++i) {
    auto& piece = broken.CreateChild("Piece" + std::to_string(i));
    piece.SetLayer(game::Layers::Piece);
    // A two-by-two stack filling the intact model; world units times 100 under the 0.01 parent.
    const glm::vec3 at{(i % 2 == 0 ? -0.25f : 0.25f) * TargetLook::WIDTH, (i < 2 ? 0.25f : 0.75f) * TargetLook::HEIGHT,
                       0.0f};
    // Pieces 0 and 1 form the bottom row and 2 and 3 the top one. Piece 0 belongs at x = -0.25 ×
    // 1.6 = -0.4 and y = 0.25 × 1.8 = 0.45, which is stored here as -40 and 45.
    piece.transform().SetLocalPosition(at * 100.0f);
    piece.transform().SetLocalScale(brokenPieces.startScale);
    piece.AddComponent<engine::physics::BoxCollider>().size = glm::vec3(s);
    models::Piece(piece, s, safe, i);
    brokenPieces.rigidbodies.push_back(&piece.AddComponent<engine::physics::RigidBody>());
  }
  // Stays off until Break activates it; otherwise the pieces would share the space of the intact
  // model.
  broken.SetActive(false);
  target.brokenPieces = &brokenPieces;
}
}  // namespace

DropBase& BuildTarget(engine::GameObject& object, DropType pType) {
  object.SetLayer(game::Layers::Drop);
  auto& trigger = object.AddComponent<engine::physics::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {TargetLook::WIDTH, TargetLook::HEIGHT, TargetLook::TRIGGER_DEPTH};
  // The object's origin is at the feet, so the box is raised by half its height and spans 0 to
  // 1.8. The intact model below is raised through its own position instead, which keeps its
  // collider centred on it.
  trigger.center = {0.0f, TargetLook::HEIGHT * 0.5f, 0.0f};
  auto& target = object.AddComponent<DropBase>();
  target.dropType = pType;

  auto& complete = object.CreateChild("Complete");
  complete.SetLayer(game::Layers::Target);
  complete.transform().SetLocalPosition({0.0f, TargetLook::HEIGHT * 0.5f, 0.0f});
  const glm::vec3 size{TargetLook::WIDTH, TargetLook::HEIGHT, TargetLook::DEPTH};
  complete.AddComponent<engine::physics::BoxCollider>().size = size;
  // The link back from the model that is hit to the DropBase that holds the health.
  complete.AddComponent<HittableBase>().dropTarget = &target;
  // Wood comes out of a crate, money out of a safe.
  const bool safe = pType == DropType::Money;
  if (safe)
    models::Safe(complete, size);
  else
    models::Crate(complete, size);
  target.completeBase = &complete;

  BuildPieces(object, target, safe);

  auto& drop = object.CreateChild("Drop");
  drop.SetLayer(game::Layers::Piece);
  drop.transform().SetLocalPosition({0.0f, TargetLook::DROP_HEIGHT, 0.0f});
  drop.AddComponent<engine::physics::SphereCollider>().radius = TargetLook::DROP_RADIUS;
  // The drop hangs above the model until Die turns its gravity on.
  drop.AddComponent<engine::physics::RigidBody>().SetUseGravity(false);
  drop.AddComponent<engine::anim::Animator>().LoadController("Animations/SpawnDespawn");
  auto& dropLook = drop.CreateChild("Look");
  if (safe)
    models::Coin(dropLook, TargetLook::DROP_RADIUS * 2.6f);
  else
    models::Log(dropLook, TargetLook::DROP_RADIUS * 3.0f, TargetLook::DROP_RADIUS * 1.3f);
  target.dropT = &drop;

  auto& vfx = object.CreateChild("VFX");
  vfx.transform().SetLocalPosition({0.0f, TargetLook::DROP_HEIGHT, 0.0f});
  target.vfxT = &vfx;
  auto& hitPos = object.CreateChild("HitPosZ");
  // Bullets fly along +z, so they meet the side at negative z first; with a depth of 0.6 that face
  // lies at -0.3.
  hitPos.transform().SetLocalPosition({0.0f, 0.0f, -TargetLook::DEPTH * 0.5f});
  target.hitPosZ = &hitPos;

  auto& panel = object.CreateChild("Canvas");
  panel.SetLayer(game::Layers::UI);
  panel.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  engine::ui::RectOf(panel).SetSizeDelta({TargetLook::PANEL_WIDTH, TargetLook::PANEL_TALL});
  panel.transform().SetLocalPosition({0.0f, TargetLook::PANEL_HEIGHT, 0.0f});
  // Brings the panel of 300 by 160 interface units down to 3 by 1.6 in the world.
  panel.transform().SetLocalScale(glm::vec3(1.0f / TargetLook::PANEL_UNITS));
  auto& group = panel.AddComponent<engine::ui::CanvasGroup>();
  group.blocksRaycasts = false;
  auto& fade = panel.AddComponent<CameraNearFade>();
  fade.group = &group;
  fade.shownDepth = TargetLook::PLATE_SHOWN_DEPTH;
  fade.goneDepth = TargetLook::PLATE_GONE_DEPTH;
  target.plateT = &panel;
  // A dark rounded plate keeps the numbers readable over any ground.
  auto& plate = engine::ui::CreateUiObject(panel, "Plate");
  plate.SetSizeDelta({TargetLook::PLATE_WIDTH, TargetLook::PANEL_TALL});
  auto& plateImage = plate.gameObject().AddComponent<engine::ui::Image>();
  plateImage.sprite = SpriteShelf::Of(object.engine()).Get(sprite_content::PANEL);
  plateImage.color = {0.1f, 0.1f, 0.15f, 0.55f};
  plateImage.raycastTarget = false;
  // Puts the two rows 0.24 × 160 = 38.4 units above and below the panel's middle.
  const float row = TargetLook::PANEL_TALL * 0.24f;
  target.dropAmountText = &AddRow(panel, "DropAmount", row, safe ? sprite_content::MONEY : sprite_content::WOOD, 60);
  target.dropAmountText->color = safe ? glm::vec4(1.0f, 0.86f, 0.3f, 1) : glm::vec4(1.0f, 0.8f, 0.55f, 1);
  target.healthText = &AddRow(panel, "Health", -row, sprite_content::HIT, 56);
  return target;
}
