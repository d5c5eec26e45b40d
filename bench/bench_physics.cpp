// One physics step of a level-sized world: a 200-unit track of static floor tiles and walls,
// trigger gates and plank triggers along it, static targets, kinematic bullets and patrols,
// some dynamic pieces, and the character controller running through it all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/run/layers.h"

namespace {

using namespace engine::physics;
namespace L = game::Layers;

// The constructor lays out the whole track, keeping raw pointers to the objects that have to be
// moved or inspected later. Frame then repositions the bullets and patrols, moves the character,
// and finally steps the world, so the step sees the new positions. The benchmark runs 50 untimed
// frames before timing Frame, and reports the collider count and how many pieces are still awake.
// The pointers refer to objects made through the engine member, so they are of use only while the
// Level lives.
struct Level {
  engine::Engine engine;
  PhysicsWorld* world = nullptr;
  CharacterController* player = nullptr;
  std::vector<engine::GameObject*> bullets;
  std::vector<engine::GameObject*> patrols;
  std::vector<RigidBody*> pieces;
  int colliders = 0;

  engine::GameObject& Make(const std::string& name, glm::vec3 at, int layer) {
    auto& g = engine.CreateObject(name);
    g.transform().SetPosition(at);
    g.SetLayer(layer);
    // Counted per object, which works because each caller adds exactly one collider to what it
    // gets, the player's controller included. The constructor's loops give 340 in total; a second
    // collider on one object would go uncounted.
    ++colliders;
    return g;
  }
  BoxCollider& MakeBox(const std::string& name, glm::vec3 at, glm::vec3 size, int layer, bool trigger) {
    auto& box = Make(name, at, layer).AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }

  Level() {
    world = &engine.AddSystem<PhysicsWorld>();
    game::ApplyGameLayers(*world);
    // The step of 4 equals the tile length, so the floor has no gaps; the last tile is centred at
    // z = 196.
    for (int i = 0; i < 50; ++i) {  // floor tiles and two walls per 4 units
      auto& tile = Make("Tile", {0, 0, 4.0f * i}, L::Track).AddComponent<GroundCollider>();
      tile.size = {8, 4};
      MakeBox("WallL", {-4.5f, 1, 4.0f * i}, {1, 2, 4}, L::Track, false);
      MakeBox("WallR", {4.5f, 1, 4.0f * i}, {1, 2, 4}, L::Track, false);
    }
    for (int i = 0; i < 40; ++i) MakeBox("Gate", {i % 2 ? 2.0f : -2.0f, 1, 5.0f * i}, {3, 3, 0.2f}, L::Gate, true);
    // Planks are 0.5 deep and 0.6 apart, leaving gaps of 0.1 from z = 100 to 111.4.
    for (int i = 0; i < 20; ++i) MakeBox("Plank", {0, 0.5f, 100.0f + 0.6f * i}, {3, 1, 0.5f}, L::Plank, true);
    for (int i = 0; i < 30; ++i) {
      // i % 4 spreads the targets over x = -3, -1, 1 and 3. The solid box and its slightly larger
      // trigger share one centre.
      const glm::vec3 at{-3.0f + (i % 4) * 2.0f, 0.75f, 6.0f * i + 3.0f};
      MakeBox("Target", at, {1, 1.5f, 1}, L::Target, false);
      MakeBox("TargetTrigger", at, {1.2f, 2, 1.2f}, L::Drop, true);
    }
    for (int i = 0; i < 10; ++i)
      patrols.push_back(&MakeBox("Obstacle", {0, 1, 17.0f * i + 8.0f}, {1, 2, 1}, L::Obstacle, true).gameObject());
    for (int i = 0; i < 30; ++i) {
      auto& ball = Make("Bullet", {0.5f * (i % 3), 1, 1.6f * i}, L::Bullet).AddComponent<SphereCollider>();
      ball.radius = 0.15f;
      bullets.push_back(&ball.gameObject());
    }
    for (int i = 0; i < 29; ++i) {
      // Pieces are 0.3 wide but only 0.15 apart, so neighbours start out overlapping by half their
      // width.
      auto& piece = MakeBox("Piece", {-2.0f + 0.15f * i, 1.5f, 60.0f}, {0.3f, 0.3f, 0.3f}, L::Piece, false);
      pieces.push_back(&piece.gameObject().AddComponent<RigidBody>());
    }
    auto& p = Make("Player", {0, 0, 0}, L::Player);
    player = &p.AddComponent<CharacterController>();
    player->radius = 0.35f;
    player->height = 1.8f;
    player->center = {0, 0.9f, 0};
  }

  // One frame of play at 50 Hz: bullets fly on, patrols sway, the character runs and steers.
  void Frame(int n) {
    const float dt = engine::Time::kFixedDeltaTime;
    for (auto* b : bullets) {
      glm::vec3 p = b->transform().position() + glm::vec3(0, 0, 20.0f * dt);
      // Subtracting 200 rather than setting 0 keeps the overshoot: a bullet at 200.3 goes on from
      // 0.3, so the spacing between bullets survives the wrap.
      if (p.z > 200) p.z -= 200;
      b->transform().SetPosition(p);
    }
    for (std::size_t i = 0; i < patrols.size(); ++i) {
      glm::vec3 p = patrols[i]->transform().position();
      // Computed from n rather than accumulated, so x stays within 2.8 of the centre however long
      // the benchmark runs. The added i puts each patrol one radian ahead of the one before.
      p.x = 2.8f * std::sin(0.05f * n + static_cast<float>(i));
      patrols[i]->transform().SetPosition(p);
    }
    // Sends the character back before the floor ends. At 6 units per second an unhindered run
    // takes about 32.5 s, or 1625 frames, so long measurements keep crossing the populated track.
    if (player->transform().position().z > 195) {
      player->SetEnabled(false);
      player->transform().SetPosition({0, 0, 0});
      player->SetEnabled(true);
    }
    player->Move({0.5f * std::sin(0.03f * n) * dt, 0, 6.0f * dt});
    world->Step(dt);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 50; ++i) level.Frame(i);  // let the pieces land
  int n = 50;
  // n carries on from the 50 warm-up frames, so the sine paths do not jump. The time covers all of
  // Frame, position updates and character move included, not the world step alone.
  for (auto _ : state) level.Frame(n++);
  state.counters["colliders"] = level.colliders;
  int awake = 0;
  for (RigidBody* rb : level.pieces) awake += rb->IsSleeping() ? 0 : 1;
  state.counters["awake_pieces"] = awake;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
