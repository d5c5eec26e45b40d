/*
 * Checks the effect components that play a particle burst through static calls. Each effect
 * publishes the particle system beside it in a static reference, and the static call moves that
 * system if it takes a point, then starts it. Particles appear only once a frame has been stepped,
 * so the tests fire, step and then count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/core/singleton.h"
#include "game/motion/circle_vfx.h"
#include "game/motion/hit_vfx.h"
#include "game/motion/money_vfx.h"
#include "tests/game/motion/motion_fixture.h"

using engine::render::ParticleSystem;

namespace {

constexpr int kBurst = 12;

// The render system advances particles, so bursts are counted as the drawing side sees them.
struct BurstTest : MotionTest {
  void SetUp() override {
    MotionTest::SetUp();
    e.AddSystem<engine::render::RenderSystem>(std::make_unique<engine::render::NullRenderer>());
  }
  // An effect object as a scene would hold it: the effect component next to its particle system.
  template <typename Effect>
  ParticleSystem& Make(const char* name, glm::vec3 at = glm::vec3(0.0f)) {
    // Building inside Instantiate lets the effect find a particle system that is added after it:
    // HitVFX::vfx is already set when Make returns.
    return *e.Instantiate([&] {
      auto& o = e.CreateObject(name);
      o.transform().SetPosition(at);
      o.AddComponent<Effect>();
      auto& ps = o.AddComponent<ParticleSystem>();
      ps.bursts = {{0.0f, kBurst}};
      // Two seconds outlast the few frames the tests run, so no particle dies before it is
      // counted.
      ps.startLifetime = 2.0f;
      return &ps;
    });
  }
  // With no particles this passes without checking anything, so callers check the count first.
  static void ExpectAllAt(const ParticleSystem& ps, glm::vec3 p) {
    for (const auto& particle : ps.particles()) EXPECT_EQ(particle.position, p);
  }
};

}  // namespace

TEST_F(BurstTest, HitBurstPlaysAtTheGivenPoint) {
  auto& ps = Make<HitVFX>("HitVFX");
  EXPECT_EQ(HitVFX::vfx.get(), &ps);
  run.Step();
  EXPECT_EQ(ps.particleCount(), 0) << "nothing plays before a hit";

  HitVFX::Play({1.5f, 2.0f, 7.25f});
  run.Step();
  EXPECT_EQ(ps.particleCount(), kBurst);
  EXPECT_EQ(ps.transform().position(), glm::vec3(1.5f, 2.0f, 7.25f));
  ExpectAllAt(ps, {1.5f, 2.0f, 7.25f});
}

TEST_F(BurstTest, ALaterObjectOfTheSameKindTakesOver) {
  auto& first = Make<HitVFX>("HitVFX");
  auto& second = Make<HitVFX>("HitVFX (2)");
  HitVFX::Play({0, 1, 0});
  run.Step();
  // The static reference holds one system, and the second object has replaced the first in it.
  EXPECT_EQ(first.particleCount(), 0);
  EXPECT_EQ(second.particleCount(), kBurst);
}

TEST_F(BurstTest, MoneyBurstRestartsWhereItStandsOnEachPickup) {
  auto& ps = Make<MoneyVFX>("MoneyVFX", {0, 1, 3});
  MoneyVFX::PlayMoneyVFX();
  run.RunFrames(3);
  EXPECT_EQ(ps.particleCount(), kBurst);
  EXPECT_NEAR(ps.time(), 3.0f / 60.0f, 1e-5f);

  // A second pickup while the first burst still plays starts a fresh cycle with its own burst.
  MoneyVFX::PlayMoneyVFX();
  run.Step();
  // The first 12 particles live on beside the 12 new ones, while the system's clock starts again
  // and has seen one frame.
  EXPECT_EQ(ps.particleCount(), 2 * kBurst);
  EXPECT_NEAR(ps.time(), 1.0f / 60.0f, 1e-5f);
  EXPECT_EQ(ps.transform().position(), glm::vec3(0, 1, 3));
}

TEST_F(BurstTest, CircleBurstRegistersWhenTheSceneStarts) {
  auto& ps = Make<CircleVFX>("CircleVFX");
  EXPECT_FALSE(CircleVFX::VFX) << "taken at start, not at creation";
  run.Step();
  ASSERT_EQ(CircleVFX::VFX.get(), &ps);
  CircleVFX::Play({-2, 0, 40});
  run.Step();
  EXPECT_EQ(ps.particleCount(), kBurst);
  ExpectAllAt(ps, {-2, 0, 40});
}

TEST_F(BurstTest, FiringWithoutAnEffectInTheSceneStopsTheCaller) {
  {
    auto& ps = Make<HitVFX>("HitVFX");
    engine::Destroy(&ps.gameObject());
    run.Step();
  }
  // The references are static and outlive the objects they name, so one whose object is gone must
  // count as empty and throw, just like one that was never set.
  EXPECT_THROW(HitVFX::Play({0, 0, 0}), MissingReference);
  EXPECT_THROW(MoneyVFX::PlayMoneyVFX(), MissingReference);
  EXPECT_THROW(CircleVFX::Play({0, 0, 0}), MissingReference);
}
