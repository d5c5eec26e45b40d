/*
 * Keeps wood as a plain scene counter and passes money through to PlayerSave, redrawing the
 * matching display after each change. ManagedAwake publishes Instance, through which the shops,
 * the reward bar and the offline window reach it; InitializeAfterLoad needs the save to be loaded,
 * as it reads money and level. Wood spent through RemoveWood down to zero leads to a save and the
 * next-level button.
 */
#include "game/economy/inventory_manager.h"

#include "engine/core/saturate.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/motion/motion_math.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"
#include "game/widgets/value_ui.h"

engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::ManagedAwake() { Instance = this; }

void InventoryManager::InitializeAfterLoad() {
  Require(moneyUI, "moneyUI", "InventoryManager.InizializeMe").SetText(PlayerSave::GetMoney());
  Require(woodUI, "woodUI", "InventoryManager.InizializeMe").SetText(currentWoodAmount);
  // Worked out once from the saved level; PickMoneyEvent just pays the stored sum.
  moneyPickValue =
      engine::SatTrunc(LevelFormula::GetLinearValue(1.0f, 1.75f, static_cast<float>(PlayerSave::GetLevel())));
}

void InventoryManager::AddWood(int pAmount) {
  // Wood gates multiply the count; past the int range it stays at the limit instead of wrapping.
  currentWoodAmount = engine::SatAdd(currentWoodAmount, pAmount);
  Require(woodUI, "woodUI", "InventoryManager.AddWood").UpdateValue(currentWoodAmount);
}

bool InventoryManager::RemoveWood(int pAmount) {
  // An exact match passes: 10 held and 10 asked leaves 0, which then counts as running out.
  if (currentWoodAmount < pAmount) return false;
  currentWoodAmount = engine::SatSub(currentWoodAmount, pAmount);
  Require(woodUI, "woodUI", "InventoryManager.RemoveWood").SetText(currentWoodAmount);
  if (currentWoodAmount <= 0) OnOutOfWood();
  return true;
}

void InventoryManager::ForceRemoveWood(int pAmount) {
  currentWoodAmount = engine::SatSub(currentWoodAmount, pAmount);
  // Holding 5 and removing 8 gives -3, stored as 0. OnOutOfWood is not called on this path, so the
  // next-level button stays as it was.
  if (currentWoodAmount <= 0) currentWoodAmount = 0;
  Require(woodUI, "woodUI", "InventoryManager.ForceRemoveWood").SetText(currentWoodAmount);
}

void InventoryManager::AddMoney(int amount) {
  PlayerSave::AddMoney(amount);
  Require(moneyUI, "moneyUI", "InventoryManager.AddMoney").UpdateValue(PlayerSave::GetMoney());
}

bool InventoryManager::RemoveMoney(int pAmount) {
  const int money = PlayerSave::GetMoney();
  if (money < pAmount) return false;
  PlayerSave::RemoveMoney(pAmount);
  // Uses the balance read before the removal: 50 held less 20 shows 30.
  Require(moneyUI, "moneyUI", "InventoryManager.RemoveMoney").SetText(engine::SatSub(money, pAmount));
  return true;
}

void InventoryManager::PickMoneyEvent() { AddMoney(moneyPickValue); }

void InventoryManager::OnOutOfWood() {
  Require(IGameFlow::Current(), "GameManager", "InventoryManager.RemoveWood").SaveGame();
  Require(IGameScreen::Current(), "GameUIManager", "InventoryManager.RemoveWood").ActivateNextLevelButton();
}
