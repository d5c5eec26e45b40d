/*
 * Keeps a queue of bullets and fires them in volleys. Awake fills it, each "Shoot" event takes
 * from the front, and ResetBullet puts a bullet back at the end. InitMe has to run as well, since
 * the per-frame update it registers for is what advances the sound timer.
 */
#include "game/run/gun.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/audio/audio_manager.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void Gun::Awake() {
  bulletsShot = 1;
  for (int i = 0; i < POOL_SIZE; ++i) {
    Bullet& b = MakeBullet();
    b.gameObject().SetActive(false);
    bullets.push_back(&b);
  }
}

Bullet& Gun::MakeBullet() {
  if (!bullet_prefab) throw MissingReference("Gun: bullet_prefab is missing");
  Bullet* b = engine().Instantiate(bullet_prefab);
  if (!b) throw MissingReference("Gun: bullet_prefab built no bullet");
  b->transform().SetParent(&transform(), false);
  ++made_;
  return *b;
}

Bullet* Gun::NextBullet() {
  while (!bullets.empty()) {
    // A pooled bullet destroyed with its scene object is skipped, not fired.
    Bullet* b = bullets.front().get();
    bullets.pop_front();
    if (b) return b;
  }
  // made_ never goes down, so the limit of 240 counts bullets built, not bullets in flight.
  return made_ < MAX_POOL_SIZE ? &MakeBullet() : nullptr;
}

// 0 becomes 1 and 5 becomes 3.
void Gun::SetBulletsShot(std::uint8_t pAmount) { bulletsShot = std::clamp<std::uint8_t>(pAmount, 1, MAX_VOLLEY); }

// Shots fly as roots of the scene; once the level is built, its root list keeps room for all of them.
void Gun::InitMe() {
  Require(UpdateManager::Instance, "UpdateManager", "Gun.InitMe").Add(this);
  if (engine::Scene* scene = gameObject().scene()) scene->ReserveRoots(MAX_POOL_SIZE);
}

void Gun::ManagedUpdate() { shotSFXCounter += time().deltaTime(); }

void Gun::Shoot() {
  for (int i = 0; i < bulletsShot; ++i) {
    // The spawn point is looked up before a bullet leaves the pool.
    const auto& spawn = Require(i < static_cast<int>(gunsT.size()) ? gunsT[i].get() : nullptr,
                                ("gunsT[" + std::to_string(i) + "]").c_str(), "Gun.Shoot");
    Bullet* b = NextBullet();
    // Bullets already spawned in this volley keep flying.
    if (!b) break;
    b->Spawn(spawn, damage, this);
  }
  // With frames of 0.02 s, the next sound can come on the fourth, at 0.08 s.
  if (shotSFXCounter > SHOT_SFX_INTERVAL) {
    shotSFXCounter = 0.0f;
    Require(AudioManager::Instance, "AudioManager", "Gun.Shoot").PlayShotSFX();
  }
}

void Gun::ResetBullet(Bullet* bullet) { bullets.push_back(bullet); }

bool Gun::ReceiveEvent(const std::string& name) {
  if (name != "Shoot") return false;
  Shoot();
  return true;
}
