#include "game/economy/inventory_manager.h"

engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::MyAwake() { Instance = this; }
void InventoryManager::InizializeMe() {}
void InventoryManager::AddWood(int pAmount) { currentWoodAmount += pAmount; }
bool InventoryManager::RemoveWood(int pAmount) {
  if (currentWoodAmount < pAmount) return false;
  currentWoodAmount -= pAmount;
  return true;
}
void InventoryManager::ForceRemoveWood(int pAmount) {
  currentWoodAmount -= pAmount;
  if (currentWoodAmount <= 0) currentWoodAmount = 0;
}
void InventoryManager::AddMoney(int) {}
bool InventoryManager::RemoveMoney(int) { return false; }
void InventoryManager::PickMoneyEvent() { AddMoney(moneyPickValue); }
