#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"

// The scene's money burst, fired where it stands when money is picked up. Put it on the object that
// carries the particle system; the last one created is the one that plays.
class MoneyVFX : public engine::Component {
 public:
  static engine::Ref<engine::render::ParticleSystem> moneyVFX;

  // Stops the burst and plays it again from the start, so quick pickups each get a fresh burst.
  static void PlayMoneyVFX();

 protected:
  void Awake() override;
};
