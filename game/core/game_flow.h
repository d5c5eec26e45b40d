#pragma once
#include "game/core/found_above.h"

// The level's controller as the parts below it see it: they end, win, retry and reload the level.
// The controller lives above everything (game/flow).
class IGameFlow : public FoundAbove<IGameFlow> {
 public:
  virtual ~IGameFlow() = default;
  virtual void GameOver(float pDelay) = 0;
  virtual void GameWin() = 0;
  virtual void RetryButton() = 0;
  virtual void EarnLevel() = 0;
  virtual void ReloadScene() = 0;
  virtual void SaveGame() = 0;
  virtual int CurrentLevel() const = 0;
};
