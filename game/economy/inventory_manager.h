#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"

class ValueUI;

// The single owner of the wood and money counters and their displays. Wood lives for the scene
// only; money lives in the progress store, which holds the only copy.
class InventoryManager : public engine::Component, public IAwakable, public IInitializableAfterSaveLoad {
 public:
  static engine::Ref<InventoryManager> Instance;

  engine::Ref<ValueUI> moneyUI;
  engine::Ref<ValueUI> woodUI;
  int currentWoodAmount = 0;
  int moneyPickValue = 0;

  void ManagedAwake() override;
  void InitializeAfterLoad() override;

  // pAmount may be negative. Shows the new amount with a pop.
  void AddWood(int pAmount);
  // False (and nothing changes) when there is not enough wood. Reaching 0 saves the game and
  // enables the next-level button.
  bool RemoveWood(int pAmount);
  // Clamps at 0; never fails, never saves.
  void ForceRemoveWood(int pAmount);
  int GetWood() const { return currentWoodAmount; }

  void AddMoney(int amount);
  // False (and nothing changes) when the saved money is short.
  bool RemoveMoney(int pAmount);
  // For an event set on a scene object.
  void PickMoneyEvent();

  // Test hook: forgets the scene's inventory.
  static void ResetForTests() { Instance = nullptr; }

 private:
  // The island phase ends when the wood runs out: save, and let the player go on.
  void OnOutOfWood();
};
