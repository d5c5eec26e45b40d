#include "game/economy/inventory_manager.h"

#include <limits>

#include "game/frame/game_manager.h"
#include "game/frame/singleton.h"
#include "game/motion/orvi_math.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/value_ui.h"

engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::MyAwake() { Instance = this; }

void InventoryManager::InizializeMe() {
  Require(moneyUI, "moneyUI", "InventoryManager.InizializeMe").SetText(PlayerSave::GetMoney());
  Require(woodUI, "woodUI", "InventoryManager.InizializeMe").SetText(currentWoodAmount);
  moneyPickValue = static_cast<int>(OrviMath::GetLinearValue(1.0f, 1.75f, static_cast<float>(PlayerSave::GetLevel())));
}

namespace {
// Wood gates multiply the count; past the int range it stays at the limit instead of wrapping.
int SaturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
}  // namespace

void InventoryManager::AddWood(int pAmount) {
  currentWoodAmount = SaturatingAdd(currentWoodAmount, pAmount);
  Require(woodUI, "woodUI", "InventoryManager.AddWood").UpdateValue(currentWoodAmount);
}

bool InventoryManager::RemoveWood(int pAmount) {
  if (currentWoodAmount < pAmount) return false;
  currentWoodAmount -= pAmount;
  Require(woodUI, "woodUI", "InventoryManager.RemoveWood").SetText(currentWoodAmount);
  if (currentWoodAmount <= 0) OnOutOfWood();
  return true;
}

void InventoryManager::ForceRemoveWood(int pAmount) {
  currentWoodAmount = SaturatingAdd(
      currentWoodAmount, pAmount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -pAmount);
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
  Require(moneyUI, "moneyUI", "InventoryManager.RemoveMoney").SetText(money - pAmount);
  return true;
}

void InventoryManager::PickMoneyEvent() { AddMoney(moneyPickValue); }

void InventoryManager::OnOutOfWood() {
  Require(GameManager::Instance, "GameManager", "InventoryManager.RemoveWood").SaveGame();
  Require(GameUIManager::Instance, "GameUIManager", "InventoryManager.RemoveWood").ActivateNextLevelButton();
}
