#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

// The scene's hit burst, fired where a bullet strikes a target. Put it on the object that carries
// the particle system; the last one created is the one that plays.
class HitVFX : public engine::Component {
 public:
  static engine::Ref<engine::render::ParticleSystem> vfx;

  // Moves the burst to `position` and plays it (a burst already playing goes on).
  static void Play(glm::vec3 position);

 protected:
  void Awake() override;
};
