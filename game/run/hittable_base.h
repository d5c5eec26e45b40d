#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/run/damageable.h"

class DropBase;

// Sits on the collider that bullets hit (part of the intact model) and passes the damage on.
class HittableBase : public engine::Component, public IDamageable {
 public:
  engine::Ref<DropBase> dropTarget;

  void TakeDamage(int pDamage, glm::vec2 pHitPoint) override;
};
