#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"

// The controller of a separate menu scene: it loads the save, then the play control opens
// the game scene.
class MainMenuManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<MainMenuManager> Instance;
  bool dontDestroyOnLoad = false;

  void ManagedAwake() override;
  void StartLoadingGame();
  void PlayButton();
  void ReloadScene();

 protected:
  void OnApplicationFocus(bool focus) override;
};

class MainMenuUIManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<MainMenuUIManager> Instance;
  bool dontDestroyOnLoad = false;

  void ManagedAwake() override;
  void ReloadScene();
};
