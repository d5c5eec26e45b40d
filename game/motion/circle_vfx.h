#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

// The scene's circle burst, fired where an island item unlocks. Put it on the object that carries
// the particle system; it takes its place when the scene starts, the last one started wins.
class CircleVFX : public engine::Component {
 public:
  static engine::Ref<engine::render::ParticleSystem> VFX;

  // Moves the burst to `pPos` and plays it (a burst already playing goes on).
  static void Play(glm::vec3 pPos);

 protected:
  void Start() override;
};
