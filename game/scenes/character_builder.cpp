/*
 * Assembles the player object: a collision capsule, the visible model, the animator, the gun with
 * its muzzles and bullet factory, and the components that move and run the character. Parts are
 * created before the components that point to them, so Player, which refers to the movement,
 * animator and gun, comes last. One animator is shared by the pose, both movement components and
 * Player.
 */
#include "game/scenes/character_builder.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "game/input/free_player_movement.h"
#include "game/look/palette.h"
#include "game/look/props.h"
#include "game/run/bullet.h"
#include "game/run/gun.h"
#include "game/run/layers.h"
#include "game/run/player.h"
#include "game/run/player_finish_animation.h"
#include "game/run/player_movement.h"
#include "game/scenes/model_character.h"

namespace {

constexpr float kRadius = CHARACTER_RADIUS;
constexpr float kHeight = 2.0f;

// Makes a new bullet object on each call, with its collider and look in place before the Bullet
// component is added.
Bullet* MakeBullet(engine::Engine& engine) {
  auto& object = engine.CreateObject("Bullet");
  object.SetLayer(game::Layers::Bullet);
  object.AddComponent<engine::physics::SphereCollider>().radius = 0.2f;
  // A thrown axe: a handle and a bright blade, big enough to follow with the eye.
  const auto& cube = engine::render::meshes::Cube();
  models::Show(object, "Handle", cube, palette::Of("LogBark", palette::WOOD_DARK), {0, 0, 0}, {0.1f, 0.6f, 0.1f});
  // The blade sits at the handle's upper end, from y 0.07 to 0.37 where the handle stops at 0.3,
  // and is pushed forward so that it sticks out on one side.
  models::Show(object, "Blade", cube, palette::Of("AxeBlade", {0.82f, 0.85f, 0.9f, 1}), {0, 0.22f, 0.14f},
               {0.08f, 0.3f, 0.32f});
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
  // With a height of 2 the centre lies at 1.02, which leaves the capsule's bottom 0.02 above the
  // feet, so that it does not start out touching the floor.
  controller.center = {0, kHeight * 0.5f + 0.02f, 0};
  // Must come before the pose is fetched below: CharacterPose is not added in this function, and
  // the result of GetComponent is used without a null check.
  BuildCharacterModel(character);
  auto& animator = character.AddComponent<engine::anim::Animator>();
  animator.LoadController("Animations/Player");
  character.GetComponent<CharacterPose>()->animator = &animator;
  std::vector<engine::Ref<engine::GameObject>> muzzles;
  // The middle muzzle comes first and the two side ones follow, and the gun receives them in that
  // order.
  for (float x : {0.0f, -0.45f, 0.45f}) {
    auto& m = character.CreateChild("Muzzle");
    m.transform().SetLocalPosition({x, 1.3f, 0.8f});
    muzzles.emplace_back(&m);
  }
  auto& gun = character.AddComponent<Gun>();
  gun.gunsT = muzzles;
  engine::Engine* engine = &scene.engine();
  // The factory runs long after this function has returned, so it holds a copy of the engine
  // pointer and no reference to a local. The engine must outlive the gun.
  gun.bullet_prefab = [engine] { return MakeBullet(*engine); };
  auto& movement = character.AddComponent<PlayerMovement>();
  movement.animator = &animator;
  character.AddComponent<PlayerFinishAnimation>();
  // Both ways of moving live on the same object, and nothing here switches either one off.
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
