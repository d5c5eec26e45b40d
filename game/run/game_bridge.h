#pragma once
#include "game/run/bridge_obstacle.h"

// The island bridge, crossed after the finish: its price comes from the level, a plank that cannot be
// paid stops the island walk, and the last plank advances the saved level.
class GameBridge : public PlankBridge {
 public:
  // The saved level advances only while it is this or lower.
  static constexpr int LAST_ADVANCING_LEVEL = 44;

  void InitMe(int pTotalWoodNeeded);
  void OnPlankContact(engine::physics::Collider& other) override;
};
