#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/contact.h"
#include "game/core/lifecycle.h"

class Gun;
class Bullet;

// A bullet template: builds a fresh bullet object tree and returns its bullet. The object is expected
// to carry a solid (non-trigger) collider on the Bullet layer and no rigid body: it is moved by hand.
using BulletTemplate = std::function<Bullet*()>;

// Flies straight along world +z, spinning, until it hits something that takes damage or its
// lifetime ends; either way it goes back to its gun's pool.
class Bullet : public engine::Component, public IUpdatable, public engine::physics::ContactListener {
 public:
  // Per-instance settings.
  std::uint8_t SPEED = 20;
  std::int16_t ROT_SPEED = 500;
  float MAX_TIME_ALIVE = 2.4f;

  float counter = 0.0f;
  engine::Ref<Gun> owner;
  float damage = 0.0f;

  // Leaves the gun and flies from pSpawnT's position in world space.
  void Spawn(const engine::GameObject& pSpawnT, float pDmg, Gun* pGun);
  void ManagedUpdate() override;
  // Back to the owner's pool, inactive and carried by the gun again.
  void Remove();
  float GetDamage() const { return damage; }

  // A solid that cannot take damage leaves the bullet flying.
  void OnCollisionEnter(const engine::physics::Collision& collision) override;
};
