// The same inputs in a fresh world give the same poses and the same contact events.
#include "engine/core/game_object.h"
#include "engine/core/runner.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// The hash covers the final state; the journal catches differences along the way that the end
// state might not show.
struct Outcome {
  std::uint64_t hash;
  std::vector<std::string> journal;
};

Outcome RunScene() {
  // Declared before the engine so that the journal outlives the recorders holding a pointer to it.
  Outcome out;
  engine::Engine engine;
  auto& world = engine.AddSystem<PhysicsWorld>();
  auto& floor = engine.CreateObject("Floor").AddComponent<GroundCollider>();
  floor.size = {20, 40};
  auto& player = engine.CreateObject("Player");
  auto& cc = player.AddComponent<CharacterController>();
  cc.radius = 0.3f;
  cc.height = 1.8f;
  cc.center = {0, 0.9f, 0};
  player.AddComponent<Recorder>(&out.journal);
  for (int i = 0; i < 8; ++i) {
    auto& zone = engine.CreateObject("Zone" + std::to_string(i));
    // The zones stand at z = 2, 4.5 and so on up to 19.5. The player advances 0.1 per frame, 24 in
    // 240 frames, and so passes through all eight.
    zone.transform().SetPosition({0, 1, 2.0f + 2.5f * i});
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 2, 0.5f};
  }
  for (int i = 0; i < 12; ++i) {
    auto& piece = engine.CreateObject("Piece" + std::to_string(i));
    piece.transform().SetPosition({-3.0f + 0.5f * i, 2.0f + 0.3f * i, 5.0f});
    piece.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    auto& rb = piece.AddComponent<RigidBody>();
    rb.AddForce({0.1f * i, 3.0f, -0.2f * i}, ForceMode::Impulse);
    rb.AddRelativeTorque({1.0f, 0.5f * i, 0.0f}, ForceMode::Impulse);
    piece.AddComponent<Recorder>(&out.journal);
  }
  engine::HeadlessRunner runner(engine);
  for (int f = 0; f < 240; ++f) {
    runner.Step();
    // The sideways sway depends on the frame number alone, so both runs get identical input.
    cc.Move({0.02f * std::sin(f * 0.1f), 0, 6.0f / 60.0f});
  }
  out.hash = world.StateHash();
  return out;
}

TEST(DeterminismTest, TwoRunsMatchExactly) {
  // Both runs share one process, so state left behind by the first would show up as a difference.
  const Outcome a = RunScene();
  const Outcome b = RunScene();
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.journal, b.journal);
  EXPECT_GT(a.journal.size(), 40u);  // the run crossed the zones and the pieces landed
}

}  // namespace
}  // namespace physics_test
