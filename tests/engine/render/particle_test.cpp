/*
 * Checks the life of particles: when they are born, how they move, when they die, and how they are
 * drawn. Tests configure a system, call `Play()` and then advance the engine in fixed steps of
 * 1/60 s, reading particles directly or the batches recorded by the null renderer. `Play()` alone
 * creates nothing; the first particles appear in the next step. Expected counts and positions
 * follow from the number of steps, so the order of `Play`, `Stop` and `Step` matters.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "render_fixture.h"

namespace {

using namespace engine::render;

constexpr float kDt = 1.0f / 60.0f;

// Engine with a recording renderer and a fixed-step runner. `engine_` has to be declared before
// `runner_`, because members are constructed in that order and the runner is given the engine.
class Particles : public ::testing::Test {
 protected:
  Particles() : runner_(engine_, kDt) {
    auto backend = std::make_unique<NullRenderer>();
    null_ = backend.get();
    engine_.AddSystem<RenderSystem>(std::move(backend));
  }
  // Default effect: 20 particles at time zero, living 0.5 s at 2 units per second. Tests override
  // what they need before calling `Play()`.
  ParticleSystem& Make(glm::vec3 at = glm::vec3(0.0f)) {
    auto& go = engine_.CreateObject("VFX");
    go.transform().SetPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.startLifetime = 0.5f;
    ps.startSpeed = 2.0f;
    ps.bursts = {{0.0f, 20}};
    return ps;
  }
  engine::Engine engine_;
  engine::HeadlessRunner runner_;
  NullRenderer* null_;
};

TEST_F(Particles, BurstBirthsItsCountAtThePositionAndDiesAtTheEndOfLife) {
  ParticleSystem& ps = Make({3, 1, 7});
  runner_.Step();
  EXPECT_EQ(ps.particleCount(), 0) << "nothing before Play";
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  runner_.Step();
  ASSERT_EQ(ps.particleCount(), 20);
  EXPECT_TRUE(ps.isPlaying());
  // Newborn particles are not moved in the step that creates them, so they sit exactly at the
  // emitter.
  for (const Particle& p : ps.particles()) EXPECT_EQ(p.position, glm::vec3(3, 1, 7));
  runner_.Step();
  // One frame of flight at 2 units per second in some direction.
  for (const Particle& p : ps.particles()) EXPECT_NEAR(glm::length(p.position - glm::vec3(3, 1, 7)), 2 * kDt, 1e-5f);
  // 27 more steps bring the age to 28/60, about 0.467 s; the 0.1 s after that takes it to about
  // 0.567 s, past the lifetime of 0.5 s.
  runner_.RunSeconds(0.45);
  EXPECT_EQ(ps.particleCount(), 20) << "still alive just before 0.5 s";
  runner_.RunSeconds(0.1);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying()) << "the 1 s cycle is not over yet";
  runner_.RunSeconds(0.5);
  EXPECT_FALSE(ps.isPlaying()) << "a finished one-shot system stops by itself";
  runner_.RunSeconds(1.0);
  EXPECT_EQ(ps.particleCount(), 0) << "a one-shot burst does not repeat";
}

TEST_F(Particles, PlayWhilePlayingDoesNotRefireButStopThenPlayDoes) {
  ParticleSystem& ps = Make();
  // Long enough that no particle dies during the test, so changes in the count come from emission
  // and clearing alone.
  ps.startLifetime = 5.0f;
  ps.Play();
  runner_.Step();
  ps.Play();
  runner_.Step();
  EXPECT_EQ(ps.particleCount(), 20);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  runner_.Step();
  EXPECT_EQ(ps.particleCount(), 20) << "stopping ends emission, not the living particles";
  ps.Play();
  runner_.Step();
  // Playing after a stop starts the cycle again and fires the burst anew, on top of the 20 still
  // alive.
  EXPECT_EQ(ps.particleCount(), 40);
  ps.Restart();
  runner_.Step();
  EXPECT_EQ(ps.particleCount(), 20) << "restart clears and plays from the start";
  // Passing true also removes living particles, and does so at once, without waiting for a step.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, LoopingRefiresEachCycleAndRateEmitsPerSecond) {
  ParticleSystem& ps = Make();
  ps.startLifetime = 10.0f;
  ps.looping = true;
  ps.duration = 0.5f;
  ps.bursts = {{0.0f, 5}};
  ps.Play();
  runner_.RunSeconds(1.1);  // cycles begin at 0, 0.5 and 1.0
  // Three cycles of five, with none lost, because the lifetime of 10 s outlasts the run.
  EXPECT_EQ(ps.particleCount(), 15);
  EXPECT_TRUE(ps.isPlaying());

  ParticleSystem& rate = Make();
  // Removes the burst set by `Make`, which would otherwise add 20 to the count.
  rate.bursts.clear();
  rate.startLifetime = 10.0f;
  rate.looping = true;
  rate.rateOverTime = 30.0f;
  rate.Play();
  runner_.RunSeconds(2.0);
  // 30 per second for 2 s gives 60; one either way is allowed for a particle falling on the edge
  // of a step.
  EXPECT_NEAR(rate.particleCount(), 60, 1);
}

TEST_F(Particles, GravityPullsDownAsFreeFall) {
  ParticleSystem& ps = Make();
  // No starting speed, so gravity is the only source of motion.
  ps.startSpeed = 0.0f;
  ps.gravityModifier = 1.0f;
  ps.startLifetime = 5.0f;
  ps.Play();
  runner_.Step();
  runner_.RunSeconds(1.0);
  // y = -g t²/2 after one second, within one step's worth of integration error.
  ASSERT_GT(ps.particleCount(), 0);
  // The tolerance is 9.81 / 60, about 0.16 units. Velocity can be held much tighter, since adding
  // a constant acceleration per step gives no such error.
  EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f, 9.81f * kDt);
  EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(Particles, ConeEmitsWithinItsAngleOfForwardAndTheCapHolds) {
  ParticleSystem& ps = Make();
  ps.transform().SetEulerAngles({0, 90, 0});  // forward is +x
  ps.shape = ParticleShape::Cone;
  ps.coneAngle = 20.0f;
  ps.bursts = {{0.0f, 50}};
  ps.maxParticles = 30;
  ps.Play();
  runner_.Step();
  // The burst asks for 50 but the cap of 30 wins.
  EXPECT_EQ(ps.particleCount(), 30);
  // The cosine falls as the angle grows, so a dot product of at least cos 20°, about 0.94, means
  // within 20 degrees of the axis.
  for (const Particle& p : ps.particles())
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0)), std::cos(glm::radians(20.0f)) - 1e-4f);
}

TEST(ParticleDeterminism, SameSeedSameParticlesOtherSeedOthers) {
  auto run = [](std::uint64_t seed) {
    engine::Engine e;
    // Seeded before anything is emitted, since speed, size and direction are drawn at random.
    e.random.Seed(seed);
    e.AddSystem<RenderSystem>(std::make_unique<NullRenderer>());
    auto& ps = e.CreateObject("VFX").AddComponent<ParticleSystem>();
    ps.startSpeed = MinMax(1.0f, 4.0f);
    ps.startSize = MinMax(0.1f, 0.5f);
    ps.bursts = {{0.0f, 10}};
    ps.Play();
    engine::HeadlessRunner(e).RunFrames(10);
    std::vector<glm::vec3> out;
    // Adds the size to the position so that one comparison covers both.
    for (const Particle& p : ps.particles()) out.push_back(p.position + glm::vec3(p.size));
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(Particles, AreDrawnAsQuadsFacingTheCamera) {
  // The camera is pitched and turned, so quads aligned to the world axes would fail the checks
  // below.
  engine::render::Camera& cam = test::AddCamera(engine_, {0, 5, -10}, {20, 15, 0});
  ParticleSystem& ps = Make({0, 1, 0});
  ps.startSize = 0.4f;
  ps.Play();
  runner_.Step();
  ASSERT_EQ(null_->lastFrame().size(), 1u);
  const auto& b = null_->lastFrame()[0];
  EXPECT_EQ(b.kind, NullRenderer::Batch::Kind::World);
  EXPECT_EQ(b.triangles, 40);
  const glm::vec3 forward = cam.transform().forward();
  for (std::size_t q = 0; q < b.vertices.size(); q += 6) {
    // Vertices q and q + 2 are opposite corners, so their midpoint is the centre of the quad.
    const glm::vec3 centre = (b.vertices[q].position + b.vertices[q + 2].position) * 0.5f;
    // An offset with no component along the camera's forward direction lies in the plane facing
    // the camera.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(glm::dot(b.vertices[q + k].position - centre, forward), 0.0f, 1e-5f);
    // The diagonal of a square with side 0.4 is about 0.566, which ties the drawn size to
    // `startSize`.
    EXPECT_NEAR(glm::length(b.vertices[q + 2].position - b.vertices[q].position), 0.4f * std::sqrt(2.0f), 1e-4f);
  }
  ps.SetEnabled(false);
  runner_.Step();
  EXPECT_TRUE(null_->lastFrame().empty()) << "a disabled system is neither advanced nor drawn";
}

}  // namespace
