/*
 * Ages and moves particles on the CPU, births new ones and turns the living into quads. Play only
 * resets the clock and sets flags; timed births happen in the next Simulate, which moves the old
 * particles, drops the dead, then fires bursts and the steady rate. Every birth goes through Emit,
 * which holds the maxParticles limit. Random values are drawn in a fixed order, so reordering the
 * draws changes what a seeded run shows.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine::render {
namespace {

constexpr float kGravity = 9.81f;
// Limits only the storage reserved up front; a larger maxParticles still works, with the vector
// growing as needed.
constexpr int kMaxReserved = 4096;

// Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cap instead
// of crowding them at its centre. `forward` must have unit length.
glm::vec3 ConeDirection(Random& random, const glm::vec3& forward, float angleDegrees) {
  const float cosMax = std::cos(glm::radians(std::clamp(angleDegrees, 0.0f, 180.0f)));
  const float cosT = random.Range(cosMax, 1.0f);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = random.Range(0.0f, 6.2831853f);
  // A helper nearly parallel to `forward` would give a cross product near zero, which cannot be
  // normalized, so steep directions use the x axis.
  const glm::vec3 helper = std::abs(forward.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 a = glm::normalize(glm::cross(helper, forward));
  const glm::vec3 b = glm::cross(forward, a);
  return forward * cosT + (a * std::cos(phi) + b * std::sin(phi)) * sinT;
}

}  // namespace

float MinMax::Sample(Random& random) const { return min == max ? min : random.Range(min, max); }

void ParticleSystem::Awake() {
  // All the storage a busy effect needs, before it plays: births then never allocate.
  particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, kMaxReserved)));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A system whose emission has ended but whose particles still live does start a new cycle.
  if (playing_ && emitting_) return;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  playing_ = emitting_ = true;
  freshCycle_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Restart() {
  Stop(true);
  Play();
}

void ParticleSystem::Emit(int count) {
  Random& random = engine().random;
  // Births beyond the limit are dropped, not held back for later.
  for (int i = 0; i < count && particleCount() < std::max(maxParticles, 0); ++i) EmitOne(random);
}

void ParticleSystem::EmitOne(Random& random) {
  const Transform& t = transform();
  glm::vec3 dir, offset(0.0f);
  if (shape == ParticleShape::Cone) {
    dir = ConeDirection(random, glm::normalize(t.forward()), coneAngle);
    if (shapeRadius > 0.0f) {
      const glm::vec2 disc = random.InsideUnitCircle() * shapeRadius;
      offset = t.right() * disc.x + t.up() * disc.y;
    }
  } else {
    dir = random.OnUnitSphere();
    if (shapeRadius > 0.0f) offset = dir * (shapeRadius * random.Value());
  }
  Particle p;
  p.position = t.position() + offset;
  p.velocity = dir * startSpeed.Sample(random);
  // Kept above zero because AppendTriangles divides by it.
  p.lifetime = std::max(startLifetime.Sample(random), 1e-4f);
  p.size = std::max(startSize.Sample(random), 0.0f);
  p.color = randomColorBetween ? glm::mix(startColor, startColorAlt, random.Value()) : startColor;
  particles_.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to, bool includeFrom) {
  // The window leaves out `from` and includes `to`, so steps 0 to 0.5 and 0.5 to 1 fire a burst at
  // 0.5 once, in the first.
  for (const ParticleBurst& b : bursts)
    if ((b.time > from || (includeFrom && b.time >= from)) && b.time <= to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  dt = std::max(dt, 0.0f);
  // Existing particles age and move first, so a newborn starts at its emitter this frame.
  const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (emitting_) {
    const float cycle = std::max(duration, 1e-3f);
    if (freshCycle_) FireBursts(0.0f, 0.0f, true);
    freshCycle_ = false;
    float remaining = dt;
    // A looping system fires each cycle's bursts again at every boundary it crosses; a long
    // frame crosses at most a bounded number of them.
    for (int cycles = 0;; ++cycles) {
      const float end = time_ + remaining;
      // With a duration of 1, time_ 0.9 and dt 0.3, the first pass fires (0.9, 1] and the bursts
      // at 0, then the second fires (0, 0.2] and leaves time_ at 0.2.
      if (!looping || end < cycle || cycles >= 64) {
        FireBursts(time_, std::min(end, cycle), false);
        time_ = looping ? std::fmod(end, cycle) : std::min(end, cycle);
        break;
      }
      FireBursts(time_, cycle, false);
      remaining = end - cycle;
      time_ = 0.0f;
      FireBursts(0.0f, 0.0f, true);
    }
    emitCarry_ += rateOverTime * dt;
    const int n = static_cast<int>(emitCarry_);
    // The fraction waits for the next frame: 25 a second at dt 0.1 gives 2.5, so 2 are born now
    // and 3 next time.
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (!looping && time_ >= cycle) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendTriangles(const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                                     std::vector<Vertex2D>& out) const {
  for (const Particle& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const float half = p.size * (1.0f + (endSizeMultiplier - 1.0f) * life) * 0.5f;
    glm::vec4 c = p.color;
    c.a *= 1.0f + (endAlphaMultiplier - 1.0f) * life;
    const glm::vec3 r = cameraRight * half, u = cameraUp * half;
    const Vertex2D bl{p.position - r - u, {0, 1}, c};
    const Vertex2D br{p.position + r - u, {1, 1}, c};
    const Vertex2D tr{p.position + r + u, {1, 0}, c};
    const Vertex2D tl{p.position - r + u, {0, 0}, c};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
  }
}

}  // namespace engine::render
