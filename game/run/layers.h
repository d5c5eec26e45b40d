#pragma once
// The game's physics layers, and the matrix of which of them touch. Kept in one place so that
// level content, the run's components and the tests agree.
#include <cstdint>
#include <initializer_list>

#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_world.h"

namespace game {

namespace Layers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Player = 8;         // the character's controller
constexpr int Bullet = 9;         // thrown bullets: solid, moved by hand
constexpr int Target = 10;        // the collider of an intact target that bullets hit
constexpr int Gate = 11;          // gate triggers
constexpr int Plank = 12;         // plank triggers of track and island bridges
constexpr int IslandGround = 13;  // walkable island ground; the free walk probes only this layer
constexpr int Drop = 14;          // a target's own trigger (death or collection)
constexpr int Finish = 15;        // the finish-line trigger
constexpr int Obstacle = 16;      // obstacle triggers
constexpr int Piece = 17;         // broken pieces of a target and its falling drop
constexpr int Track = 18;         // the track's floor and other fixed level geometry
constexpr int Sign = 19;          // island signs and unlockables
constexpr int Pickup = 20;        // money pick-ups
}  // namespace Layers

// The ground probe's mask: layer 13 alone.
constexpr std::uint32_t kTerrainLayerMask = engine::physics::LayerBit(Layers::IslandGround);
static_assert(kTerrainLayerMask == 8192u);

namespace detail {
inline void OnlyTouches(engine::physics::LayerMatrix& m, int layer, std::initializer_list<int> keep) {
  for (int other = 0; other < engine::physics::kLayerCount; ++other) {
    bool kept = false;
    for (int k : keep) kept = kept || k == other;
    if (!kept) m.IgnoreLayerCollision(layer, other);
  }
}
}  // namespace detail

// Several triggers act on any contact without asking who made it (gates, planks, a broken target's
// collection, money pick-ups, signs); they, the finish line and the obstacles touch only the character.
// (A target's trigger that met the floor would be collected before the target had even started.)
// Bullets touch only what they can damage. Fixed geometry never tests against fixed geometry.
inline engine::physics::LayerMatrix GameLayerMatrix() {
  using namespace Layers;
  engine::physics::LayerMatrix m;
  detail::OnlyTouches(m, Bullet, {Target, Default});
  for (int trigger : {Gate, Plank, Finish, Obstacle, Sign, Pickup, Drop}) detail::OnlyTouches(m, trigger, {Player});
  detail::OnlyTouches(m, Piece, {Track, IslandGround, Default});
  detail::OnlyTouches(m, Target, {Bullet});
  detail::OnlyTouches(m, UI, {});
  m.IgnoreLayerCollision(Player, Player);
  m.IgnoreLayerCollision(Track, Track);
  m.IgnoreLayerCollision(Track, IslandGround);
  m.IgnoreLayerCollision(IslandGround, IslandGround);
  return m;
}

inline void ApplyGameLayers(engine::physics::PhysicsWorld& world) { world.SetLayerMatrix(GameLayerMatrix()); }

}  // namespace game
