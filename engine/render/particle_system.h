#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace engine {
class Random;
}

namespace engine::render {

// A value drawn uniformly between two bounds each time a particle is born.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax(float value = 0.0f) : min(value), max(value) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  float Sample(Random& random) const;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape { Sphere, Cone };

struct Particle {
  glm::vec3 position;  // world space
  glm::vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  glm::vec4 color{1.0f};
};

// CPU-simulated particles in world space, born at the object's position (bursts and a rate
// over time), moving at a start speed under gravity until their lifetime ends; drawn as quads
// facing the camera. Random values come from the engine's generator, so a seeded run repeats.
// Advanced by the render system in the Animate phase with the scaled frame time.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = false;
  bool playOnAwake = false;
  MinMax startLifetime{1.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{0.3f};
  glm::vec4 startColor{1.0f};
  glm::vec4 startColorAlt{1.0f};  // each particle's colour lies between the two
  bool randomColorBetween = false;
  float gravityModifier = 0.0f;  // 1: the world's 9.81 m/s² downward
  int maxParticles = 1000;
  float rateOverTime = 0.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.0f;
  float coneAngle = 25.0f;          // degrees from the object's forward
  float endSizeMultiplier = 1.0f;   // size at the end of life, as a share of the start size
  float endAlphaMultiplier = 1.0f;  // alpha at the end of life, likewise
  TextureId texture = 0;            // 0: a soft round dot

  // Starts a cycle from its beginning unless already playing; living particles go on.
  void Play();
  // Ends emission; living particles go on unless `clear`.
  void Stop(bool clear = false);
  // Stops, clears and plays from the start.
  void Restart();
  void Clear() { particles_.clear(); }
  // Births `count` particles now, playing or not.
  void Emit(int count);

  // True from Play until emission has ended and the last particle has died (or Stop).
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Simulate(float dt);
  // Camera-facing quads of the living particles, in world space.
  void AppendTriangles(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<Vertex2D>& out) const;

 protected:
  void Awake() override;

 private:
  void EmitOne(Random& random);
  void FireBursts(float from, float to, bool includeFrom);
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
  bool freshCycle_ = false;  // bursts at the very start of the cycle are still due
};

}  // namespace engine::render
