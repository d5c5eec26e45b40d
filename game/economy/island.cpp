#include "game/economy/island.h"

#include "game/frame/singleton.h"
#include "game/run/game_bridge.h"

engine::Ref<Island> Island::Instance;

void Island::Awake() {
  Instance = this;
  currWoodForNextBiome = totalWoodForNextBiome;
}

void Island::InitMe(int pWoodNeededForNextLevel) {
  Require(bridge, "bridge", "Island.InitMe").InitMe(pWoodNeededForNextLevel);
}

float Island::GetFillAmount() const {
  if (totalWoodForNextBiome <= 0) return 0.0f;
  return 1.0f - static_cast<float>(currWoodForNextBiome) / static_cast<float>(totalWoodForNextBiome);
}
