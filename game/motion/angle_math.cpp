/*
 * Rotation helpers that keep no state of their own: quaternion blending and aiming, and angle
 * arithmetic in degrees. SmoothDampAngle builds on DeltaAngle and leaves its speed in the caller's
 * variable between calls.
 */
#include "game/motion/angle_math.h"

#include <algorithm>
#include <cmath>

namespace motion_math {

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
  if (t <= 0.0f) return from;
  if (t >= 1.0f) return to;
  return glm::normalize(glm::slerp(from, to, t));  // glm flips the sign itself for the shorter way
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, f);
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), f);  // looking along up
  right = glm::normalize(right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

// fmod keeps the sign of the difference, so a negative one is first lifted by 360: from 350 to 10
// gives -340, then 20; from 10 to 350 gives 340, then -20.
float DeltaAngle(float current, float target) {
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  return delta > 180.0f ? delta - 360.0f : delta;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // From 350 toward 10 the target becomes 370, so the result can leave 0..360.
  target = current + DeltaAngle(current, target);
  if (!(deltaTime > 0.0f)) return current;  // no time passed: nothing moves, and no division below
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);  // e^-x, closely
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Going from 350 to 370, an output of 371 has crossed the target: it is cut to 370 and the speed
  // dropped.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace motion_math
