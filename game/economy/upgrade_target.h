#pragma once
#include "game/core/found_above.h"

// What the shops upgrade, as they see it: the runner (game/run) takes its new stats at once.
class IUpgradeTarget : public FoundAbove<IUpgradeTarget> {
 public:
  virtual ~IUpgradeTarget() = default;
  virtual void UpdateFireRate() = 0;
  virtual void UpdateDamage() = 0;
};
