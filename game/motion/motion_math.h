#pragma once
#include <glm/glm.hpp>

namespace motion_math {

// The level formula shared by every level-based stat, price, reward and bonus.
class LevelFormula {
 public:
  LevelFormula() = delete;
  // pMul * pLevel + pBaseVal, each step rounded to single precision on its own (never fused or
  // widened), so a truncated price comes out the same on every compiler and target.
  static float GetLinearValue(float pBaseVal, float pMul, float pLevel);
};

inline float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// a + (b - a) * t with t limited to 0..1; exactly b once t reaches 1, so a motion lands on its end value.
inline float Lerp(float a, float b, float t) {
  t = Clamp01(t);
  return t >= 1.0f ? b : a + (b - a) * t;
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

}  // namespace motion_math

using motion_math::LevelFormula;
