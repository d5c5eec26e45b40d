#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <string>

namespace engine {

// Seedable uniform random numbers; the same seed gives the same sequence on every run.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  std::uint64_t seed() const { return seed_; }
  // The generator's whole state as text, and back: another process can go on from the same draw.
  // A text that is not a state leaves the generator as it was.
  std::string State() const;
  bool SetState(const std::string& state);

  // Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Real number in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();
  glm::vec3 OnUnitSphere();

 private:
  std::mt19937_64 gen_;
  std::uint64_t seed_ = 1;
};

}  // namespace engine
