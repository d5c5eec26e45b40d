#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace motion_math {

// Spherical interpolation the shorter way round, t limited to 0..1; exactly `to` once t reaches 1,
// so a turn lands on its end rotation.
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

// The rotation whose forward (+z) points along `forward` with its up as close to `up` as it can be;
// the identity for a zero direction.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

// The signed difference target − current in degrees, taken the shorter way: in (−180, 180].
float DeltaAngle(float current, float target);

// Critically damped smoothing of an angle in degrees toward `target` the shorter way round, taking
// about `smoothTime` seconds; `velocity` (degrees per second) carries the state from call to call.
// It never passes the target.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace motion_math
