/*
 * Publishes the particle system through a static reference in Awake, so the static play method
 * needs no instance.
 */
#include "game/motion/money_vfx.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/singleton.h"

engine::Ref<engine::render::ParticleSystem> MoneyVFX::moneyVFX;

void MoneyVFX::Awake() {
  auto* ps = GetComponent<engine::render::ParticleSystem>();
  if (!ps) engine::Log::Error("MoneyVFX on '" + gameObject().name() + "': no ParticleSystem on the object");
  // Stored even when null, so PlayMoneyVFX then reaches Require with an empty reference.
  moneyVFX = ps;
}

void MoneyVFX::PlayMoneyVFX() {
  auto& ps = Require(moneyVFX, "MoneyVFX.moneyVFX", "MoneyVFX.PlayMoneyVFX");
  ps.Stop();
  ps.Play();
}
