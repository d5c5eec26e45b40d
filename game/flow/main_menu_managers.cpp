/*
 * Runs a separate menu scene: the manager loads the save, opens the game scene on play and handles
 * focus changes, while the UI manager can only reload the scene. Both claim their static Instance
 * on waking.
 */
#include "game/flow/main_menu_managers.h"

#include "engine/core/engine.h"
#include "game/ads/ads_manager.h"
#include "game/core/singleton.h"
#include "game/flow/game_manager.h"
#include "game/save/player_save.h"

engine::Ref<MainMenuManager> MainMenuManager::Instance;
engine::Ref<MainMenuUIManager> MainMenuUIManager::Instance;

void MainMenuManager::ManagedAwake() { ClaimSingleton(*this, Instance, dontDestroyOnLoad); }

void MainMenuManager::StartLoadingGame() {
  PlayerSave::StarterLoad([] {});
}

void MainMenuManager::PlayButton() {
  engine().LoadScene("GameScene");
  // The scene is requested before the ad, and the empty callback means nothing here waits for the
  // ad to end.
  Require(AdsManager::Instance, "AdsManager.Instance", "MainMenuManager.PlayButton").ShowInterstitialAd([] {});
}

void MainMenuManager::ReloadScene() { engine().LoadScene(engine().activeScene().buildIndex()); }

void MainMenuManager::OnApplicationFocus(bool focus) {
  // Focus changes during an ad leave the audio alone.
  if (AdsManager::IsShowingAd) return;
  ApplyFocusToAudio(focus);
}

void MainMenuUIManager::ManagedAwake() { ClaimSingleton(*this, Instance, dontDestroyOnLoad); }

void MainMenuUIManager::ReloadScene() { engine().LoadScene(engine().activeScene().buildIndex()); }
