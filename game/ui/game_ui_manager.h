#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"
#include "game/localisation/translation_types.h"
#include "game/widgets/game_screen.h"

class LinearScale;
class NextLevelButton;
class FireRateShop;
class DamageShop;
class OfflineEarningsWindow;

// Owns the game scene's screen: the windows, the boxes that come and go with the run, the
// biome progress picture, the shared sprites and the next-level button.
class GameUIManager : public engine::Component, public IAwakable, public IUpdatable, public IGameScreen {
 public:
  GameUIManager();
  static engine::Ref<GameUIManager> Instance;
  static constexpr float FILL_SPEED = 0.25f;  // of the biome picture's movement, per second
  static constexpr float FILL_START_DELAY = 0.5f;
  static constexpr float FINISH_WOOD_BOX_SCALE = 1.25f;

  bool dontDestroyOnLoad = false;
  engine::Ref<engine::GameObject> loadingWindow, mainMenuWindow, gameWinWindow, gameOverWindow, offlineWindow;
  engine::Ref<engine::GameObject> audioBox, retryBox, woodBox, woodBoxParent;
  engine::Ref<engine::ui::Image> biomeImagePhantom, biomeImageFiller;
  SpritePtr moneySprite, woodSprite, adSprite, desertSprite, snowSprite, forestSprite;
  engine::Ref<engine::ui::Text> winCurrLevelText, loseCurrLevelText;
  engine::Ref<NextLevelButton> nextLevelButton;
  engine::Ref<FireRateShop> fireRateShop;
  engine::Ref<DamageShop> damageShop;
  engine::Ref<OfflineEarningsWindow> offlineEarningsWindow;
  float currUnlockAmount = 0.0f;
  float targetUnlockAmount = 0.0f;
  float counter = 0.0f;
  // The menu's progress: "Level N" and the biome's name.
  engine::Ref<engine::ui::Text> menuLevelText, menuBiomeText;
  engine::Ref<engine::ui::Text> failReasonText;  // under the game-over title: why the run ended
  static constexpr std::size_t FAIL_REASON_ROOM = 128;  // bytes

  void ManagedAwake() override;
  void InitAfterLoadSave();
  void UpdateShops() override;
  void StartGame();
  void FinishRun() override;
  void StartLoading();
  void StopLoading();
  void OpenGameWinWindow();
  void StartUpdate();
  void OpenGameOverWindow(float pDelay);
  void OpenGameOverWindowAfterTime();
  SpritePtr GetMoneySprite() const override { return moneySprite; }
  SpritePtr GetWoodSprite() const override { return woodSprite; }
  SpritePtr GetAdSprite() const override { return adSprite; }
  void ShowOfflineEarnings(int pEarnings) override;
  void ShowOfflineMessage() override;
  void ActivateNextLevelButton() override;
  void ShowNextLevelButton() override;
  void SetNextBiomeFillAmount(float pAmount) override;
  void ManagedUpdate() override;
  void SetFailReason(TranslationKey pReason) override;

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<LinearScale> woodBoxScale_;
  bool failReasonSet_ = false;
};
