#include "game/run/drop_base_recipe.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/run/breaked_base.h"
#include "game/run/hittable_base.h"
#include "game/run/layers.h"

namespace {
using engine::render::MaterialPtr;

const MaterialPtr& WoodLook() {
  static const auto m = std::make_shared<engine::render::Material>("TargetWood", glm::vec4(0.6f, 0.4f, 0.22f, 1));
  return m;
}
const MaterialPtr& MoneyLook() {
  static const auto m = std::make_shared<engine::render::Material>("TargetMoney", glm::vec4(0.98f, 0.8f, 0.2f, 1));
  return m;
}

void Look(engine::GameObject& g, const engine::render::MeshPtr& mesh, const MaterialPtr& material) {
  auto& r = g.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(mesh);
  r.SetSharedMaterial(material);
}

engine::ui::Text& AddText(engine::GameObject& panel, const char* name, float y, int size) {
  auto& rt = engine::ui::CreateUiObject(panel, name);
  rt.SetSizeDelta({TargetLook::PANEL_WIDTH, TargetLook::PANEL_TALL * 0.5f});
  rt.SetAnchoredPosition({0.0f, y});
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.fontSize = size;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  return text;
}

void BuildPieces(engine::GameObject& object, DropBase& target) {
  auto& broken = object.CreateChild("Breaked");
  broken.transform().SetLocalScale(glm::vec3(0.01f));
  auto& breaked = broken.AddComponent<BreakedBase>();
  const float s = TargetLook::PIECE_SIZE;
  for (int i = 0; i < TargetLook::PIECES; ++i) {
    auto& piece = broken.CreateChild("Piece" + std::to_string(i));
    piece.SetLayer(game::Layers::Piece);
    // A two-by-two stack filling the intact model; world units times 100 under the 0.01 parent.
    const glm::vec3 at{(i % 2 == 0 ? -0.25f : 0.25f) * TargetLook::WIDTH, (i < 2 ? 0.25f : 0.75f) * TargetLook::HEIGHT,
                       0.0f};
    piece.transform().SetLocalPosition(at * 100.0f);
    piece.transform().SetLocalScale(breaked.startScale);
    piece.AddComponent<engine::physics::BoxCollider>().size = glm::vec3(s);
    auto& look = piece.CreateChild("Look");
    look.transform().SetLocalScale(glm::vec3(s));
    Look(look, engine::render::meshes::Cube(), WoodLook());
    breaked.rigidbodies.push_back(&piece.AddComponent<engine::physics::RigidBody>());
  }
  broken.SetActive(false);
  target.breakedBase = &breaked;
}
}  // namespace

DropBase& BuildTarget(engine::GameObject& object, DropType pType) {
  object.SetLayer(game::Layers::Drop);
  auto& trigger = object.AddComponent<engine::physics::BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = {TargetLook::WIDTH, TargetLook::HEIGHT, TargetLook::TRIGGER_DEPTH};
  trigger.center = {0.0f, TargetLook::HEIGHT * 0.5f, 0.0f};
  auto& target = object.AddComponent<DropBase>();
  target.dropType = pType;

  auto& complete = object.CreateChild("Complete");
  complete.SetLayer(game::Layers::Target);
  complete.transform().SetLocalPosition({0.0f, TargetLook::HEIGHT * 0.5f, 0.0f});
  complete.transform().SetLocalScale({TargetLook::WIDTH, TargetLook::HEIGHT, TargetLook::DEPTH});
  complete.AddComponent<engine::physics::BoxCollider>();  // the unit cube, scaled
  complete.AddComponent<HittableBase>().myBase = &target;
  Look(complete, engine::render::meshes::Cube(), WoodLook());
  target.completeBase = &complete;

  BuildPieces(object, target);

  auto& drop = object.CreateChild("Drop");
  drop.SetLayer(game::Layers::Piece);
  drop.transform().SetLocalPosition({0.0f, TargetLook::DROP_HEIGHT, 0.0f});
  drop.AddComponent<engine::physics::SphereCollider>().radius = TargetLook::DROP_RADIUS;
  drop.AddComponent<engine::physics::RigidBody>().SetUseGravity(false);
  drop.AddComponent<engine::anim::Animator>().LoadController("Animations/SpawnDespawn");
  auto& dropLook = drop.CreateChild("Look");
  dropLook.transform().SetLocalScale(glm::vec3(TargetLook::DROP_RADIUS * 2.0f));
  Look(dropLook, engine::render::meshes::Sphere(), pType == DropType::Wood ? WoodLook() : MoneyLook());
  target.dropT = &drop;

  auto& vfx = object.CreateChild("VFX");
  vfx.transform().SetLocalPosition({0.0f, TargetLook::DROP_HEIGHT, 0.0f});
  target.vfxT = &vfx;
  auto& hitPos = object.CreateChild("HitPosZ");
  hitPos.transform().SetLocalPosition({0.0f, 0.0f, -TargetLook::DEPTH * 0.5f});
  target.hitPosZ = &hitPos;

  auto& panel = object.CreateChild("Canvas");
  panel.SetLayer(game::Layers::UI);
  panel.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
  engine::ui::RectOf(panel).SetSizeDelta({TargetLook::PANEL_WIDTH, TargetLook::PANEL_TALL});
  panel.transform().SetLocalPosition({0.0f, TargetLook::PANEL_HEIGHT, 0.0f});
  panel.transform().SetLocalScale(glm::vec3(1.0f / TargetLook::PANEL_UNITS));
  target.dropAmountText = &AddText(panel, "DropAmount", TargetLook::PANEL_TALL * 0.25f, 56);
  target.healthText = &AddText(panel, "Health", -TargetLook::PANEL_TALL * 0.25f, 44);
  return target;
}
