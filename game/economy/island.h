#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class GameBridge;
class BonusSign;

// The root of an island: the bridge that leads onto it, its two bonus signs, and the items and wood
// still missing for the whole biome.
class Island : public engine::Component {
 public:
  static engine::Ref<Island> Instance;

  engine::Ref<GameBridge> bridge;
  engine::Ref<BonusSign> bonusWood;
  engine::Ref<BonusSign> bonusOfflineEarnings;
  int UnlocksCount = 0;           // items still locked; set to the number of the island's signs
  int totalWoodForNextBiome = 0;  // the sum of the prices of the island's items
  int currWoodForNextBiome = 0;   // wood still missing; the total at creation

  void CalculateOffEarning();
  void CalculateWoodBonus();
  // One item was unlocked; the last one moves the save to the next biome (never past snow).
  void Unlock();
  // Saved deposits found at start; the win window's biome picture follows.
  void RemoveAlreadyDepositedWood(int pAlreadyDeposited);
  void RemoveWood(int pDepositAmount) { currWoodForNextBiome -= pDepositAmount; }
  // The part of the biome already paid, 0 to 1. An island with nothing to pay shows an empty bar.
  float GetFillAmount() const;

  static void ResetForTests() { Instance = nullptr; }

 protected:
  void Awake() override;
};
