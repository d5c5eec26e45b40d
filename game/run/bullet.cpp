/*
 * Carries a pooled bullet from its gun to a hit or a timeout. Spawn places it and joins the update
 * list, and ManagedUpdate moves it and counts its life. Both ends go through Remove, which leaves
 * the list and hands the bullet back to the gun.
 */
#include "game/run/bullet.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/saturate.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/run/damageable.h"
#include "game/run/gun.h"

void Bullet::Spawn(const engine::GameObject& pSpawnT, float pDmg, Gun* pGun) {
  owner = pGun;
  counter = 0.0f;
  damage = pDmg;
  transform().SetPosition(pSpawnT.transform().position());
  transform().SetEulerAngles({-25.0f, 0.0f, 90.0f});
  gameObject().SetActive(true);
  // Without a parent the bullet no longer moves with the gun that fired it.
  transform().SetParent(nullptr);
  Require(UpdateManager::Instance, "UpdateManager", "Bullet.Spawn").Add(this);
}

void Bullet::ManagedUpdate() {
  const float dt = time().deltaTime();
  glm::vec3 p = transform().position();
  p.z += dt * static_cast<float>(SPEED);
  transform().SetPosition(p);
  // About its own downward axis.
  transform().Rotate({0.0f, -dt * static_cast<float>(ROT_SPEED), 0.0f});
  counter += dt;
  // At 20 units per second, 2.4 seconds give a range of about 48 units.
  if (counter > MAX_TIME_ALIVE) Remove();
}

void Bullet::Remove() {
  gameObject().SetActive(false);
  counter = 0.0f;
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
  Gun& gun = Require(owner, "owner", "Bullet.Remove");
  transform().SetParent(&gun.transform());
  // Handed over last, when the bullet is already inactive, off the update list and under the gun.
  gun.ResetBullet(this);
}

void Bullet::OnCollisionEnter(const engine::physics::Collision& collision) {
  if (!collision.gameObject) return;
  auto* target = collision.gameObject->GetComponent<IDamageable>();
  if (!target) return;
  const glm::vec3 p = transform().position();
  // static_cast truncates toward zero: 7.99 deals 7, -0.5 deals 0.
  target->TakeDamage(engine::SatTrunc(damage), glm::vec2(p.x, p.y));
  Remove();
}
