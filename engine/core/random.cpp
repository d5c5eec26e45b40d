/*
 * Turns raw 64-bit draws of one generator into ranges and points by its own arithmetic. Each call
 * moves the shared state on, so the order of calls is part of a reproducible sequence.
 */
#include "engine/core/random.h"

#include <cmath>
#include <sstream>

namespace engine {

std::string Random::State() const {
  std::ostringstream out;
  out << gen_;
  return out.str();
}

bool Random::SetState(const std::string& state) {
  std::istringstream in(state);
  std::mt19937_64 read;
  // Parsed into a spare generator first, so a failed read leaves gen_ untouched.
  if (!(in >> read)) return false;
  gen_ = read;
  return true;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Own arithmetic instead of std::uniform_int_distribution: same numbers on every standard library.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // For Range(2, 5) the span is 3, and a draw of 7 gives 2 + 7 % 3 = 3.
  return static_cast<int>(min + static_cast<std::int64_t>(gen_() % span));
}

float Random::Range(float min, float max) {
  // The top 53 bits fit a double exactly; dividing by their largest value makes both 0 and 1
  // reachable.
  const double unit = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the cube's corners are redrawn, which keeps the rest evenly spread.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace engine
