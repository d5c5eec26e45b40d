#pragma once
#include <memory>

#include "engine/ui/sprite.h"
#include "game/core/found_above.h"
#include "game/localisation/translation_types.h"

// The game scene's screen as the run and the island see it: the shared sprites and the boxes,
// windows and buttons they bring up. Its manager lives above them (game/ui).
class IGameScreen : public FoundAbove<IGameScreen> {
 public:
  using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

  virtual ~IGameScreen() = default;
  virtual SpritePtr GetMoneySprite() const = 0;
  virtual SpritePtr GetWoodSprite() const = 0;
  virtual SpritePtr GetAdSprite() const = 0;
  // After a purchase: both panels decide their offer anew.
  virtual void UpdateShops() = 0;
  virtual void FinishRun() = 0;
  virtual void ShowOfflineEarnings(int pEarnings) = 0;
  virtual void ShowOfflineMessage() = 0;
  virtual void ActivateNextLevelButton() = 0;
  virtual void ShowNextLevelButton() = 0;
  virtual void SetNextBiomeFillAmount(float pAmount) = 0;
  // The first cause of an attempt is the one shown.
  virtual void SetFailReason(TranslationKey pReason) = 0;
};
