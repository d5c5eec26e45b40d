#pragma once
#include <chrono>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/game_flow.h"
#include "game/core/lifecycle.h"

// An element of the remote settings document; it has no fields.
struct GameSettings {};

// The controller of one level attempt: loading, the run's start, defeat, victory, retry and
// reloads, the time played, the start and end reports, and the pause on focus loss.
class GameManager : public engine::Component, public IAwakable, public IGameFlow {
 public:
  GameManager();
  static engine::Ref<GameManager> Instance;
  // Levels won since the last interstitial; survives scene reloads, not restarts.
  static int levelPlayed;

  bool dontDestroyOnLoad = false;
  int currentLevel = 0;
  bool hasWon = false;
  // The island bridge has been crossed: the saved level has moved on and the reward is owed.
  bool levelEarned = false;
  std::chrono::system_clock::time_point gameStartTime{};

  void ManagedAwake() override;
  void StartLoadingGame();
  void PlayButton();
  void GameOver(float pDelay) override;
  void GameWin() override;
  void SetPlayedTime();
  // Once the level is earned it leads to the win window instead, so the reward is never lost.
  void RetryButton() override;
  void EarnLevel() override { levelEarned = true; }
  int CurrentLevel() const override { return currentLevel; }
  void NextLevel();
  void ReloadScene() override;
  void SaveGame() override;
  void OnGameStarted();
  void OnGameFinished();
  void OnSettingsLoad(const std::string& result);
  void OnSettingsError();

 protected:
  void OnApplicationFocus(bool focus) override;

 private:
  void Report(const char* text, const char* tail);
  std::string reportLine_;
};

// Pause and mute on focus loss, shared by the game and menu controllers.
void ApplyFocusToAudio(bool focus);
