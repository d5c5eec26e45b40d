#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"
#include "game/core/lifecycle.h"
#include "game/run/bullet.h"

// The character's gun: a pool of bullets and a volley per throw. It has no timer of its own: the
// throwing animation calls Shoot (the event "Shoot"), so it must sit on the object of the character's
// animator, and the fire rate is that animation's speed.
class Gun : public engine::Component, public IUpdatable, public engine::EventReceiver {
 public:
  static constexpr int POOL_SIZE = 60;
  // The pool grows when every bullet flies, up to this many; a volley past it is not fired, so no
  // data can make the bullets in flight (and the physics work per frame) unbounded.
  static constexpr int MAX_POOL_SIZE = 4 * POOL_SIZE;
  static constexpr std::uint8_t MAX_VOLLEY = 3;
  static constexpr float SHOT_SFX_INTERVAL = 0.075f;

  BulletTemplate bullet_prefab;
  // Spawn points; bullet i of a volley starts at gunsT[i].
  std::vector<engine::Ref<engine::GameObject>> gunsT;
  engine::RingQueue<engine::Ref<Bullet>> bullets;
  std::uint8_t bulletsShot = 1;
  float damage = 0.0f;
  float shotSFXCounter = 0.0f;

  // Registers for per-frame updates.
  void InitMe();
  void ManagedUpdate() override;
  // One volley of bulletsShot bullets; at most one shot sound per SHOT_SFX_INTERVAL.
  void Shoot();
  void ResetBullet(Bullet* bullet);
  // Within 1 and MAX_VOLLEY.
  void SetBulletsShot(std::uint8_t pAmount);
  void SetDamage(float pDamage) { damage = pDamage; }

  bool ReceiveEvent(const std::string& name) override;

 protected:
  // Fills the pool.
  void Awake() override;

 private:
  // A fresh copy of the template, carried by the gun.
  Bullet& MakeBullet();
  // The oldest pooled bullet, else a new one while the pool may grow; null at MAX_POOL_SIZE.
  Bullet* NextBullet();
  int made_ = 0;
};
