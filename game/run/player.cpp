/*
 * Keeps the character's run stats and turns the events of a run into calls on its parts. InitMe
 * computes fire rate and damage from the saved levels and sets up the gun; later changes go
 * through the setters, which limit the value before passing it on. Die, DefeatByObstacle and
 * Defeat share one path: name the reason, stop the character, then end the attempt through
 * EndAttempt. Start and finish are handed straight to the movement.
 */
#include "game/run/player.h"

#include <algorithm>

#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/motion/motion_math.h"
#include "game/run/gun.h"
#include "game/run/player_finish_animation.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"

using motion_math::LevelFormula;

engine::Ref<Player> Player::Self;

Player::Player() {
  // Reads Self at the time of the call instead of capturing this object, so upgrades reach
  // whichever character is current.
  SetFinder([]() -> IUpgradeTarget* { return Self.get(); });
}

void Player::ManagedAwake() { Self = this; }

void Player::InitMe() {
  UpdateFireRate();
  UpdateDamage();
  auto& g = Require(gun, "gun", "Player.InitMe");
  g.InitMe();
  g.SetDamage(damage);
}

void Player::UpdateFireRate() {
  // Goes through SetFireRate, so the computed value is limited and reaches the animator as well;
  // the animator must therefore be set before InitMe.
  SetFireRate(LevelFormula::GetLinearValue(DEFAULT_FIRE_RATE, FIRERATE_MUL_VAL,
                                       static_cast<float>(PlayerSave::GetFireRateLevel())));
}

void Player::UpdateDamage() {
  damage =
      LevelFormula::GetLinearValue(DEFAULT_DAMAGE, DAMAGE_MUL_VAL, static_cast<float>(PlayerSave::GetDamageLevel()));
}

void Player::StartGame() { Require(movement, "movement", "Player.StartGame").StartGame(); }

void Player::SetFireRate(float pNewFireRate) {
  // The animator gets the limited value, not the requested one: 25 becomes 20, and 0.1 becomes
  // 0.5.
  fireRate = std::clamp(pNewFireRate, MIN_FIRE_RATE, MAX_FIRE_RATE);
  Require(animator, "animator", "Player.SetFireRate").SetFloat("FireRate", fireRate);
}

void Player::SetDamage(float pNewDamage) {
  // The starting damage is also the floor, so a request of 2.5 gives 4. The cast is needed because
  // std::clamp takes its three arguments as one type.
  damage = std::clamp(pNewDamage, static_cast<float>(DEFAULT_DAMAGE), MAX_DAMAGE);
  Require(gun, "gun", "Player.SetDamage").SetDamage(damage);
}

void Player::SetWalkSpeed(float pNewWalkSpeed) {
  walkSpeed = pNewWalkSpeed < MIN_WALK_SPEED ? static_cast<float>(MIN_WALK_SPEED) : pNewWalkSpeed;
}

void Player::SetChopSpeed(float pNewChopSpeed) {
  chopSpeed = pNewChopSpeed < MIN_CHOP_SPEED ? static_cast<float>(MIN_CHOP_SPEED) : pNewChopSpeed;
}

void Player::SetDoubleShot() { Require(gun, "gun", "Player.SetDoubleShot").SetBulletsShot(2); }

void Player::SetTripleShot() { Require(gun, "gun", "Player.SetTripleShot").SetBulletsShot(3); }

namespace {
constexpr float kGameOverDelay = 0.25f;

void TellWhy(TranslationKey pReason) {
  // With no current screen the reason is dropped and the defeat still goes ahead.
  if (IGameScreen* screen = IGameScreen::Current()) screen->SetFailReason(pReason);
}
}  // namespace

// One moment can bring several defeats (a crate's colliders, a target beside an obstacle): the
// character stops at each, but the attempt ends once, so the publisher hears one loss and the play
// time is counted once.
void Player::EndAttempt(const char* pCaller, float pDelay) {
  if (defeated_) return;
  // Nothing lowers this flag again, so one Player object serves one attempt.
  defeated_ = true;
  Require(IGameFlow::Current(), "GameManager.Instance", pCaller).GameOver(pDelay);
}

void Player::Die() {
  // The reason is handed over before EndAttempt, so the screen already has it when GameOver is
  // called.
  TellWhy(TranslationKey::FailTargetKey);
  Require(movement, "movement", "Player.Die").Die();
  EndAttempt("Player.Die", kGameOverDelay);
}

void Player::DefeatByObstacle(TranslationKey pReason) {
  TellWhy(pReason);
  Require(movement, "movement", "Player.DefeatByObstacle").StopAndDefeat();
  EndAttempt("Player.DefeatByObstacle", kGameOverDelay);
}

void Player::Defeat() {
  TellWhy(TranslationKey::FailBridgeKey);
  // On the bridge the movement has already left the update list in RunCompleted; the finish
  // animation does the walking, so that is the part to stop.
  Require(GetComponent<PlayerFinishAnimation>(), "PlayerFinishAnimation", "Player.Defeat").Defeat();
  // No delay here, unlike the two defeats on the track, which wait a quarter of a second.
  EndAttempt("Player.Defeat", 0.0f);
}

void Player::Finish() { Require(movement, "movement", "Player.Finish").Finish(); }

void Player::RunCompleted() { Require(movement, "movement", "Player.RunCompleted").RunCompleted(); }
