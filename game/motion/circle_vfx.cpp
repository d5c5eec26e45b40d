/*
 * Keeps one particle system in a static reference, filled when the component starts, so that Play
 * needs no instance.
 */
#include "game/motion/circle_vfx.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/singleton.h"

engine::Ref<engine::render::ParticleSystem> CircleVFX::VFX;

void CircleVFX::Start() {
  auto* ps = GetComponent<engine::render::ParticleSystem>();
  if (!ps) engine::Log::Error("CircleVFX on '" + gameObject().name() + "': no ParticleSystem on the object");
  VFX = ps;
}

void CircleVFX::Play(glm::vec3 pPos) {
  auto& ps = Require(VFX, "CircleVFX.VFX", "CircleVFX.Play");
  // Moved before playing, so the burst starts at the new place.
  ps.transform().SetPosition(pPos);
  ps.Play();
}
