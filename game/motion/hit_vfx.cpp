/*
 * Holds the burst's particle system in a static reference, set as early as Awake, so that Play can
 * be called without an instance.
 */
#include "game/motion/hit_vfx.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/singleton.h"

engine::Ref<engine::render::ParticleSystem> HitVFX::vfx;

void HitVFX::Awake() {
  auto* ps = GetComponent<engine::render::ParticleSystem>();
  if (!ps) engine::Log::Error("HitVFX on '" + gameObject().name() + "': no ParticleSystem on the object");
  vfx = ps;
}

void HitVFX::Play(glm::vec3 position) {
  auto& ps = Require(vfx, "HitVFX.vfx", "HitVFX.Play");
  // Position first, so the burst starts where the hit was.
  ps.transform().SetPosition(position);
  ps.Play();
}
