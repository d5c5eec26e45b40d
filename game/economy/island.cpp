/*
 * Counts down what the island still needs, in items and in wood, and turns the wood count into the
 * fill of the biome picture. Awake sets the full amount first; the signs then take off their saved
 * deposits and report their unlocks.
 */
#include "game/economy/island.h"

#include "engine/core/saturate.h"
#include "game/core/singleton.h"
#include "game/economy/bonus_sign.h"
#include "game/save/player_save.h"
#include "game/widgets/game_screen.h"

engine::Ref<Island> Island::Instance;

void Island::Awake() {
  Instance = this;
  currWoodForNextBiome = totalWoodForNextBiome;
  PlayerSave::KeepRoomForDeposits();
}

void Island::CalculateOffEarning() {
  Require(bonusOfflineEarnings, "bonusOfflineEarnings", "Island.CalculateOffEarning").Calculate();
}

void Island::CalculateWoodBonus() { Require(bonusWood, "bonusWood", "Island.CalculateWoodBonus").Calculate(); }

void Island::Unlock() {
  --UnlocksCount;
  // A further call at zero or below would advance the save again, so an item reports once, guarded
  // by isUnlocked in UnlockableSign.
  if (UnlocksCount <= 0 && PlayerSave::GetCurrentBiome() != BiomeType::Snow) PlayerSave::NextBiome();
}

void Island::RemoveAlreadyDepositedWood(int pAlreadyDeposited) {
  currWoodForNextBiome = engine::SatSub(currWoodForNextBiome, pAlreadyDeposited);
  Require(IGameScreen::Current(), "GameUIManager.Instance", "Island.RemoveAlreadyDepositedWood")
      .SetNextBiomeFillAmount(GetFillAmount());
}

float Island::GetFillAmount() const {
  if (totalWoodForNextBiome <= 0) return 0.0f;
  // With a total of 200 and 50 missing this is 1 - 0.25 = 0.75.
  return 1.0f - static_cast<float>(currWoodForNextBiome) / static_cast<float>(totalWoodForNextBiome);
}
