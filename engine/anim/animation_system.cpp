#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace engine::anim {

void AnimationSystem::OnAnimate(Engine& engine, float dt) {
  // Animators switched on or off by an event take effect from the next one in the list. The
  // snapshot is a kept list, so a frame allocates nothing.
  snapshot_.assign(animators_.begin(), animators_.end());
  for (const auto& ref : snapshot_) {
    Animator* a = ref.get();
    if (!a) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::Unscaled ? engine.time.unscaledDeltaTime : dt);
  }
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                   animators_.end());
  snapshot_.clear();
}

std::shared_ptr<const AnimatorController> AnimationSystem::LoadController(const Resources& resources,
                                                                          const std::string& path) {
  auto it = controllers_.find(path);
  if (it != controllers_.end()) return it->second;
  auto c = AnimatorController::Load(resources, path);
  controllers_[path] = c;
  return c;
}

void AnimationSystem::Register(Animator& animator) {
  for (const auto& r : animators_)
    if (r.get() == &animator) return;
  animators_.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [&](const Ref<Animator>& r) { return r.get() == &animator || !r; }),
                   animators_.end());
}

}  // namespace engine::anim
