#pragma once
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"
#include "game/economy/upgrade_target.h"
#include "game/localisation/translation_types.h"

class PlayerMovement;
class Gun;

// The character's root: its run stats, computed from the stored upgrade levels and handed to the gun
// and the animation controller, and the one door through which the run reports death, defeat and finish.
class Player : public engine::Component, public IAwakable, public IUpgradeTarget {
 public:
  Player();
  // Above the shop's last level; with a volley of three it keeps the bullets in flight within the
  // gun's pool (Gun::MAX_POOL_SIZE) however many fire-rate gates a track holds.
  static constexpr float MAX_FIRE_RATE = 20.0f;
  // Far past any upgrade, and well inside the int a hit truncates it to.
  static constexpr float MAX_DAMAGE = 1.0e6f;

  static engine::Ref<Player> Self;

  engine::Ref<PlayerMovement> movement;
  engine::Ref<engine::anim::Animator> animator;
  engine::Ref<Gun> gun;
  float fireRate = 0.0f;
  float damage = 0.0f;
  float walkSpeed = 0.0f;  // designer value; limited, read by nothing in the run
  float chopSpeed = 0.0f;  // designer value; limited, read by nothing in the run

  void ManagedAwake() override;
  // After the save is loaded and the level built.
  void InitMe();
  void UpdateFireRate() override;
  // No lower limit here, and the gun is not told: it keeps its damage until InitMe or a damage gate.
  void UpdateDamage() override;
  void StartGame();

  float GetFireRate() const { return fireRate; }
  float GetDamage() const { return damage; }
  float GetWalkSpeed() const { return walkSpeed; }
  float GetChopSpeed() const { return chopSpeed; }
  void SetFireRate(float pNewFireRate);
  void SetDamage(float pNewDamage);
  void SetWalkSpeed(float pNewWalkSpeed);
  void SetChopSpeed(float pNewChopSpeed);
  void SetDoubleShot();
  void SetTripleShot();

  // Ran into a target that still stands.
  void Die();
  // Touched an obstacle or could not pay a track plank; the reason is what the game-over window says.
  void DefeatByObstacle(TranslationKey pReason = TranslationKey::FailObstacleKey);
  // Could not pay a plank of the island bridge.
  void Defeat();
  void Finish();
  void RunCompleted();

  // Clears Self between tests.
  static void ResetForTests() { Self = nullptr; }

 private:
  static constexpr float DEFAULT_FIRE_RATE = 1.25f;
  static constexpr float FIRERATE_MUL_VAL = 0.025f;
  static constexpr float MIN_FIRE_RATE = 0.5f;
  static constexpr std::uint8_t DEFAULT_DAMAGE = 4;
  static constexpr float DAMAGE_MUL_VAL = 0.35f;
  static constexpr std::uint8_t MIN_WALK_SPEED = 1;
  static constexpr std::uint8_t MIN_CHOP_SPEED = 1;

  void EndAttempt(const char* pCaller, float pDelay);
  bool defeated_ = false;
};
