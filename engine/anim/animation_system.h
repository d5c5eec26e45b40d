#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/system.h"

namespace engine {
class Resources;
}

namespace engine::anim {

class Animator;

// Advances every enabled animator in the Animate phase, in the order they were switched on, with
// the scaled frame time (or the real one for animators that ask for it). Also keeps the controllers
// loaded by path, so the many objects of a level share one copy each.
class AnimationSystem : public EngineSystem {
 public:
  void OnAnimate(Engine& engine, float dt) override;

  // Refused files are remembered too: their error is logged once, not once per object.
  std::shared_ptr<const AnimatorController> LoadController(const Resources& resources, const std::string& path);

  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t animatorCount() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animator>> snapshot_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine::anim
