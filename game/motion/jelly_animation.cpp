/*
 * Plays a wobble by moving the object's local scale through a list of key scales, one after
 * another. StartJelly registers with the update manager, ManagedUpdate blends toward the current
 * key, and Finish unregisters, reports and destroys the component.
 */
#include "game/motion/jelly_animation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/update_managers.h"
#include "game/motion/motion_math.h"

void JellyAnimation::StartJelly(std::function<void()> pOnJellyAnimationCompleted) {
  // With no keys the callback is neither kept nor called, and the component stays.
  if (jellyScaleArray.empty()) {
    engine::Log::Error("JellyAnimation on '" + gameObject().name() + "': jellyScaleArray is empty; nothing to play");
    return;
  }
  currScale = transform().localScale();
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
  onJellyAnimationCompleted = std::move(pOnJellyAnimationCompleted);
}

void JellyAnimation::ManagedUpdate() {
  // The keys may have been shortened while running; the wobble then ends where it stands.
  if (currIndex >= static_cast<int>(jellyScaleArray.size())) return Finish();

  counter += time().deltaTime() * SPEED;
  const glm::vec3& key = jellyScaleArray[currIndex];
  transform().SetLocalScale(motion_math::Lerp(currScale, key, counter));
  if (counter < 1.0f) return;

  // Set exactly, since the last step may carry counter past 1; the excess is dropped when counter
  // returns to 0.
  transform().SetLocalScale(key);
  currScale = key;
  ++currIndex;
  counter = 0.0f;
  if (currIndex >= static_cast<int>(jellyScaleArray.size())) Finish();
}

void JellyAnimation::Finish() {
  currIndex = 0;
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  if (onJellyAnimationCompleted) {
    // Calling a copy keeps the running function alive even if it replaces the member.
    std::function<void()> action = onJellyAnimationCompleted;
    action();
  }
  engine::Destroy(this);
}
