#include "game/scenes/character_builder.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/input/free_player_movement.h"
#include "game/run/bullet.h"
#include "game/run/gun.h"
#include "game/run/layers.h"
#include "game/run/player.h"
#include "game/run/player_finish_animation.h"
#include "game/run/player_movement.h"

namespace {

constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.0f;

void Part(engine::GameObject& parent, const char* name, engine::render::MeshPtr mesh, glm::vec3 pos, glm::vec3 scale,
          glm::vec4 color) {
  auto& g = parent.CreateChild(name);
  g.transform().SetLocalPosition(pos);
  g.transform().SetLocalScale(scale);
  auto& r = g.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.SetSharedMaterial(std::make_shared<engine::render::Material>(name, color));
}

Bullet* MakeBullet(engine::Engine& engine) {
  auto& object = engine.CreateObject("Bullet");
  object.SetLayer(game::Layers::Bullet);
  object.AddComponent<engine::physics::SphereCollider>().radius = 0.2f;
  Part(object, "Axe", engine::render::meshes::Cube(), {0, 0, 0}, {0.12f, 0.5f, 0.3f}, {0.55f, 0.36f, 0.2f, 1});
  return &object.AddComponent<Bullet>();
}

}  // namespace

engine::GameObject& BuildCharacter(engine::Scene& scene) {
  auto& character = scene.CreateObject("Player");
  character.SetTag("Player");
  character.SetLayer(game::Layers::Player);
  // The object stands on its feet (y = 0, as the island walk holds it); the capsule sits above.
  character.transform().SetPosition({0, 0, 0});
  auto& controller = character.AddComponent<engine::physics::CharacterController>();
  controller.radius = kRadius;
  controller.height = kHeight;
  controller.center = {0, kHeight * 0.5f + 0.02f, 0};
  auto& body = character.CreateChild("Body");
  body.transform().SetLocalPosition({0, kHeight * 0.5f, 0});
  Part(body, "Torso", engine::render::meshes::Capsule(), {0, -0.1f, 0}, {0.9f, 0.8f, 0.9f}, {0.2f, 0.45f, 0.85f, 1});
  Part(body, "Head", engine::render::meshes::Sphere(), {0, 0.75f, 0}, glm::vec3(0.55f), {0.98f, 0.8f, 0.65f, 1});
  Part(body, "Cap", engine::render::meshes::Cylinder(), {0, 1.02f, 0}, {0.6f, 0.06f, 0.6f}, {0.9f, 0.25f, 0.2f, 1});
  auto& animator = character.AddComponent<engine::anim::Animator>();
  animator.LoadController("Animations/Player");
  std::vector<engine::Ref<engine::GameObject>> muzzles;
  for (float x : {0.0f, -0.45f, 0.45f}) {
    auto& m = character.CreateChild("Muzzle");
    m.transform().SetLocalPosition({x, 1.3f, 0.8f});
    muzzles.emplace_back(&m);
  }
  auto& gun = character.AddComponent<Gun>();
  gun.gunsT = muzzles;
  engine::Engine* engine = &scene.engine();
  gun.bullet_prefab = [engine] { return MakeBullet(*engine); };
  auto& movement = character.AddComponent<PlayerMovement>();
  movement.animator = &animator;
  character.AddComponent<PlayerFinishAnimation>();
  auto& free = character.AddComponent<FreePlayerMovement>();
  free.controller = &controller;
  free.animator = &animator;
  free.movementSpeed = 6.0f;
  free.rotationSpeed = 720.0f;
  auto& player = character.AddComponent<Player>();
  player.movement = &movement;
  player.animator = &animator;
  player.gun = &gun;
  player.walkSpeed = 5.0f;
  player.chopSpeed = 5.0f;
  return character;
}
