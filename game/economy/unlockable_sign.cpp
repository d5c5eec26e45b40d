/*
 * Turns contact time into wood deposits and a finished price into a saved bonus. Start takes off
 * the saved deposits, so a sign resumes part-paid or goes straight to its unlocked state; after
 * that each trigger step runs DepositStep, which books the same amount in the save, the sign and
 * the island and calls Unlock once nothing is owed. Island::Instance must be set by Start.
 */
#include "game/economy/unlockable_sign.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/saturate.h"
#include "game/core/guarded_call.h"
#include "game/core/singleton.h"
#include "game/economy/deposit_pacing.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/unlockable_initializer.h"
#include "game/motion/circle_vfx.h"
#include "game/save/player_save.h"
#include "game/widgets/value_ui.h"

namespace {
constexpr DepositPacing kUnlockPacing{UnlockableSign::DEPOSIT_INTERVAL, UnlockableSign::GROWTH_TIME};
}  // namespace

void UnlockableSign::Start() {
  const char* caller = "UnlockableSign.Start";
  const int already = PlayerSave::GetUnlockableAlreadyDeposited(myID);
  // A price of 100 with 40 saved leaves 60 to pay.
  currCost = engine::SatSub(currCost, already);
  Require(Island::Instance, "Island.Instance", caller).RemoveAlreadyDepositedWood(already);
  if (currCost <= 0)
    AlreadyUnlocked();
  else
    Require(costUI, "costUI", caller).SetText(currCost);
  Require(GetComponent<UnlockableInitializer>(), "the sign's UnlockableInitializer", caller)
      .InitMe(bonusType, rewardAmount);
}

void UnlockableSign::OnTriggerStay(engine::physics::Collider&) { DepositStep(engine().time.fixedDeltaTime); }

void UnlockableSign::DepositStep(float dt) {
  const char* caller = "UnlockableSign.Deposit";
  if (!kUnlockPacing.TakeWood(dt, elapsedTime, elapsedTimeSinceEnter, depositAmount, currCost, caller)) return;
  PlayerSave::Deposit(myID, depositAmount);
  currCost = engine::SatSub(currCost, depositAmount);
  Require(costUI, "costUI", caller).SetText(currCost);
  int& woodForNextBiome = Require(Island::Instance, "Island.Instance", caller).currWoodForNextBiome;
  woodForNextBiome = engine::SatSub(woodForNextBiome, depositAmount);
  if (currCost <= 0) {
    // Puts the pacing timer far below the 0.025-second interval, as contact can go on after the
    // price is paid.
    elapsedTime = NEVER_AGAIN;
    // A missing effect is logged; the paid item still unlocks.
    RunGuarded(*this, "UnlockableSign's unlock effect",
               [this] { CircleVFX::Play(gameObject().transform().position()); });
    Unlock();
    return;
  }
  // Reached only while something is still owed; Grow gets the already reduced price.
  kUnlockPacing.Grow(elapsedTimeSinceEnter, depositAmount, currCost);
}

void UnlockableSign::Unlock() {
  const char* caller = "UnlockableSign.Unlock";
  // The bonus is added on top of the saved one and the island counts down, so a second run would
  // do both twice.
  if (isUnlocked) return;
  isUnlocked = true;
  Island& island = Require(Island::Instance, "Island.Instance", caller);
  // The island's bonus sign shows the raised flat bonus at once.
  if (bonusType == BonusType::OfflineEarnings) {
    PlayerSave::IncreaseOfflineEarnings(rewardAmount);
    island.CalculateOffEarning();
  } else {
    PlayerSave::IncreaseStartWoodBonus(rewardAmount);
    island.CalculateWoodBonus();
  }
  island.Unlock();
  Require(signAnim, "signAnim", caller).SetTrigger("Despawn");
  Invoke(
      "DelaySpawnUnlockable", [this] { DelaySpawnUnlockable(); }, SPAWN_DELAY);
  // Comes after the bonus and the possible biome change so that both are in the save.
  PlayerSave::SaveGame(false);
}

// Restores an item paid for before this scene loaded. The island's count starts full and must be
// lowered again, but the bonus went into the save at the purchase and is not added here. Sign and
// item animate together, without the delay Unlock uses.
void UnlockableSign::AlreadyUnlocked() {
  const char* caller = "UnlockableSign.AlreadyUnlocked";
  if (isUnlocked) return;
  isUnlocked = true;
  Require(Island::Instance, "Island.Instance", caller).Unlock();
  Require(signAnim, "signAnim", caller).SetTrigger("Despawn");
  Require(unlockableAnim, "unlockableAnim", caller).SetTrigger("Spawn");
}

void UnlockableSign::DelaySpawnUnlockable() {
  Require(unlockableAnim, "unlockableAnim", "UnlockableSign.DelaySpawnUnlockable").SetTrigger("Spawn");
}
