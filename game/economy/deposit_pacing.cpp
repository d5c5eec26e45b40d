#include "game/economy/deposit_pacing.h"

#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"

bool DepositPacing::TakeWood(float dt, float& elapsedTime, float& elapsedTimeSinceEnter, int& depositAmount,
                             int currCost, const char* caller) const {
  elapsedTimeSinceEnter += dt;
  elapsedTime += dt;
  if (elapsedTime <= interval) return false;
  elapsedTime = 0.0f;
  if (currCost < depositAmount) depositAmount = currCost;
  if (Require(InventoryManager::Instance, "InventoryManager.Instance", caller).RemoveWood(depositAmount)) return true;
  // Too little wood: retry at once with one less, down to a single piece per interval.
  elapsedTime = 1.0f;
  if (--depositAmount < 1) {
    elapsedTime = 0.0f;
    depositAmount = 1;
  }
  return false;
}
