/*
 * Moves its object part of the way to the target plus the offset at each update. ManagedStart
 * joins the update list; from then on target, speed and offset are read afresh every time, so a
 * setter takes effect at the next update.
 */
#include "game/run/camera_follow_target.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/motion/motion_math.h"

void CameraFollowTarget::ManagedStart() {
  Require(UpdateManager::Instance, "UpdateManager", "CameraFollowTarget.MyStart").Add(this);
}

// Eased per frame, so the pace depends on the frame rate; speed × dt of 1 or more lands on the point.
void CameraFollowTarget::ManagedUpdate() {
  const auto& followed = Require(target, "target", "CameraFollowTarget.MyUpdate");
  // With the default speed of 0.125 and a frame of 0.02 seconds, t is 0.0025.
  const float t = motion_math::Clamp01(speed * time().deltaTime());
  const glm::vec3 p = transform().position();
  const glm::vec3 goal = followed.transform().position() + offset;
  // At t = 1 the goal is used directly, because p + (goal - p) can miss it by a rounding error.
  transform().SetPosition(t >= 1.0f ? goal : p + (goal - p) * t);
}

void CameraFollowTarget::SetTarget(engine::GameObject* pNewTarget) { target = pNewTarget; }

void CameraFollowTarget::SetTarget(engine::GameObject* pNewTarget, float pNewSpeed) {
  target = pNewTarget;
  speed = pNewSpeed;
}

void CameraFollowTarget::SetOffsetAndSpeed(glm::vec3 pOffset, float pSpeed) {
  speed = pSpeed;
  offset = pOffset;
}

void CameraFollowTarget::SetSpeed(int pSpeed) { speed = static_cast<float>(pSpeed); }
