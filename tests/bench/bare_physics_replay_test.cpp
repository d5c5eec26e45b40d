// The bare-physics baseline is only worth its figure if replaying a recording meets what the game's
// world met: the same sweep and ray results and the same contacts after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bench/bare_physics/recorder.h"
#include "bench/bare_physics/replay.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using namespace engine::physics;

// A short course with what a level has: a character running through triggers and against a wall,
// a fast kinematic ball swept through a thin gate, a crate falling on the floor, a trigger switched
// off and on, a shrinking box and a ray down at the floor.
struct Course {
  engine::Engine engine;
  PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
  CharacterController* player = nullptr;
  engine::GameObject* ball = nullptr;
  engine::GameObject* gate = nullptr;
  engine::GameObject* shrinking = nullptr;

  BoxCollider& Box(glm::vec3 at, glm::vec3 size, bool trigger, int layer = 0) {
    auto& g = engine.CreateObject("Box");
    g.transform().SetPosition(at);
    g.SetLayer(layer);
    auto& box = g.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }

  Course() {
    auto& floor = engine.CreateObject("Floor").AddComponent<GroundCollider>();
    floor.size = {10, 60};
    Box({3, 1, 10}, {1, 2, 4}, false);  // the wall the character slides along
    for (int i = 0; i < 6; ++i) Box({0, 1, 3.0f + 4.0f * i}, {3, 2, 0.2f}, true);
    gate = &Box({-3, 1, 8}, {2, 2, 0.05f}, true).gameObject();
    shrinking = &Box({-2, 0.5f, 4}, {1, 1, 1}, false).gameObject();
    auto& crate = Box({1, 3, 6}, {0.5f, 0.5f, 0.5f}, false);
    crate.gameObject().AddComponent<RigidBody>();
    auto& b = engine.CreateObject("Ball");
    b.transform().SetPosition({-3, 1, 0});
    b.AddComponent<SphereCollider>().radius = 0.1f;
    ball = &b;
    auto& p = engine.CreateObject("Player");
    player = &p.AddComponent<CharacterController>();
    player->radius = 0.3f;
    player->height = 1.8f;
    player->center = {0, 0.9f, 0};
  }

  void Frame(int n) {
    const float dt = engine::Time::kFixedDeltaTime;
    ball->transform().SetPosition({-3, 1, std::fmod(0.8f * n, 20.0f)});  // far past the gate's depth each step
    shrinking->transform().SetLocalScale(glm::vec3(1.0f - 0.01f * n));
    if (n == 20) gate->SetActive(false);
    if (n == 30) gate->SetActive(true);
    player->Move({0.04f, -0.05f, 6.0f * dt});
    world.Raycast({player->transform().position() + glm::vec3(0, 1, 0), {0, -1, 0}}, 5.0f);
    engine.Step(dt);
  }
};

struct Tally {
  int steps = 0, pairs = 0, solidHits = 0, touches = 0, rays = 0, frames = 0;
};

Tally Count(const bare::Recording& r) {
  Tally t;
  for (const bare::Event& e : r.events) {
    t.steps += e.op == bare::Op::Step;
    t.pairs += static_cast<int>(e.op == bare::Op::Step ? e.pairs : 0);
    t.solidHits += e.op == bare::Op::SolidSweep ? e.hits : 0;
    t.touches += e.op == bare::Op::TriggerSweep || e.op == bare::Op::TouchSweep ? e.hits : 0;
    t.rays += e.op == bare::Op::Ray ? e.hits : 0;
    t.frames += e.op == bare::Op::FrameEnd;
  }
  return t;
}

TEST(BarePhysicsReplay, MeetsWhatTheGameWorldMet) {
  Course course;
  bare::Recorder recorder(course.world);
  constexpr int kFrames = 60;
  for (int n = 0; n < kFrames; ++n) {
    course.Frame(n);
    recorder.EndFrame(n % 3);
  }
  const bare::Recording& r = recorder.recording();
  const Tally t = Count(r);
  // Every kind of query and contact took place, so the comparison below compares something.
  EXPECT_EQ(t.frames, kFrames);
  EXPECT_GT(t.steps, kFrames / 2);
  EXPECT_GT(t.pairs, t.steps);
  EXPECT_GT(t.solidHits, 0);
  EXPECT_GT(t.touches, 0);
  EXPECT_GT(t.rays, 0);

  bare::Replay replay(r);
  int frames = 0;
  while (replay.PlayFrame()) {
    EXPECT_EQ(replay.frameStage(), frames % 3);
    ++frames;
  }
  EXPECT_EQ(frames, kFrames);
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    const bare::Event& want = r.events[i];
    const bare::Event& got = replay.found()[i];
    SCOPED_TRACE("event " + std::to_string(i) + " of kind " + std::to_string(static_cast<int>(want.op)));
    if (want.op == bare::Op::Step) {
      const auto a = r.pairs.begin() + want.firstPair;
      const auto b = replay.pairs().begin() + got.firstPair;
      ASSERT_EQ(want.pairs, got.pairs);
      EXPECT_TRUE(std::equal(a, a + want.pairs, b));
    } else if (want.op != bare::Op::FrameEnd) {
      EXPECT_EQ(want.hits, got.hits);
      EXPECT_NEAR(want.fraction, got.fraction, 1e-5f);
    }
  }
}

// A replay that set every object before every query would cost far more than the game's own pushes
// of the poses that moved, and flatter the game's ratio.
TEST(BarePhysicsReplay, RecordsOnlyWhatChanged) {
  Course course;
  for (int n = 0; n < 5; ++n) course.Frame(n);
  bare::Recorder recorder(course.world);
  course.Frame(5);
  const bare::Recording& r = recorder.recording();
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.front().changes, static_cast<std::uint32_t>(r.objects));  // each object, once
  const std::size_t before = r.changes.size();
  course.Frame(6);
  // The ball, the shrinking box and the player moved; the floor, wall, gates and the crate's fall
  // (Bullet's own doing) are no change.
  EXPECT_EQ(r.changes.size() - before, 3u);
}

}  // namespace
