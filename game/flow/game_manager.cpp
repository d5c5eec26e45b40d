/*
 * Drives a level from load to reload: StartLoadingGame loads the save and ends the loading screen,
 * PlayButton starts the run and its clock, and GameOver or GameWin books the time, opens a window
 * and reports the result. NextLevel and a plain retry then load the active scene again. Focus
 * changes mute sound and halt updates apart from this flow.
 */
#include "game/flow/game_manager.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/publisher_kit.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/vibration.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/flow/initializer_after_load.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/pause_menu.h"

engine::Ref<GameManager> GameManager::Instance;
int GameManager::levelPlayed = 0;

GameManager::GameManager() {
  // The longest report has 21 characters of text, up to 11 for the number and 15 of tail, 47 in
  // all, so it fits without growing the string.
  reportLine_.reserve(64);
  // Reads Instance at each call instead of capturing this, so it gives whichever manager holds the
  // singleton, or null before one does.
  SetFinder([]() -> IGameFlow* { return Instance.get(); });
}

void GameManager::ManagedAwake() { ClaimSingleton(*this, Instance, dontDestroyOnLoad); }

void GameManager::StartLoadingGame() {
  // The steps are nested because each needs the one before: the version check runs on the loaded
  // save, and the level is read only after both.
  PlayerSave::StarterLoad([this] {
    PlayerSave::CheckSaveVersion([this] {
      Require(InitializerAfterLoad::Instance, "InizializerAfterLoad.Instance", "GameManager.StartLoadingGame").InitMe();
      currentLevel = PlayerSave::GetLevel();
      SaveGame();
      // Used here just to end the loading screen; nothing has failed.
      OnSettingsError();
    });
  });
}

void GameManager::PlayButton() {
  gameStartTime = engine().clock.Now();
  Require(GameUIManager::Instance, "GameUIManager.Instance", "GameManager.PlayButton").StartGame();
  Player& player = Require(Player::Self, "Player.Self", "GameManager.PlayButton");
  Require(player.movement, "Player.movement", "GameManager.PlayButton").StartGame();
  OnGameStarted();
  SaveGame();
}

void GameManager::GameOver(float pDelay) {
  SetPlayedTime();
  Require(GameUIManager::Instance, "GameUIManager.Instance", "GameManager.GameOver").OpenGameOverWindow(pDelay);
  hasWon = false;
  vibration::Buzz(engine(), vibration::Cue::Loss);
  OnGameFinished();
}

void GameManager::GameWin() {
  SetPlayedTime();
  Require(GameUIManager::Instance, "GameUIManager.Instance", "GameManager.GameWin").OpenGameWinWindow();
  // Static, so the count of wins outlives scene reloads; RetryButton reads it to space out
  // advertisements.
  levelPlayed += 1;
  hasWon = true;
  OnGameFinished();
}

void GameManager::SetPlayedTime() {
  const std::chrono::duration<double> played = engine().clock.Now() - gameStartTime;
  PlayerSave::AddPlayTime(static_cast<float>(played.count()));
}

// A restart after the crossing cannot replay the level (the save has moved on) and would silently
// drop its reward; the win window pays it and is the way on.
void GameManager::RetryButton() {
  if (levelEarned) {
    // The win has already been handled; a second GameWin would count it and its play time twice.
    if (hasWon) return;
    Require(AudioManager::Instance, "AudioManager.Instance", "GameManager.RetryButtom").WinSFX();
    GameWin();
    return;
  }
  // Four or more wins since the last reset bring an advertisement before the restart.
  if (levelPlayed > 3) {
    Require(AdsManager::Instance, "AdsManager.Instance", "GameManager.RetryButtom").ShowInterstitialAd([] {});
    levelPlayed = 0;
  }
  ReloadScene();
}

void GameManager::NextLevel() { ReloadScene(); }

void GameManager::ReloadScene() { engine().LoadScene(engine().activeScene().buildIndex()); }

void GameManager::SaveGame() { PlayerSave::SaveGame(false); }

// The reports are written into a kept line: they come in a frame of play.
void GameManager::Report(const char* text, const char* tail) {
  char level[16];
  // to_chars writes no terminator, so the end pointer it returns bounds the append: level 12 adds
  // exactly two characters.
  reportLine_.assign(text).append(level, std::to_chars(level, level + sizeof level, currentLevel).ptr).append(tail);
  engine::Log::Info(reportLine_);
}

void GameManager::OnGameStarted() {
  if (auto* kit = engine::platform::PublisherKit::Current()) kit->GameStarted(currentLevel);
  Report("Game Started level ", "");
}

void GameManager::OnGameFinished() {
  if (auto* kit = engine::platform::PublisherKit::Current()) kit->GameFinished(hasWon, 0.0f);
  Report("Game Finished level: ", hasWon ? " hasWon = True" : " hasWon = False");
}

void GameManager::OnSettingsLoad(const std::string& result) {
  if (result.empty()) {
    OnSettingsError();
    return;
  }
  // The document is checked for shape only; nothing in it is used.
  const auto doc = nlohmann::json::parse(result, nullptr, false);
  // Parsing with exceptions off yields a discarded value for bad text, so it ends in a warning and
  // loading still finishes.
  if (doc.is_discarded() || !doc.is_array()) {
    engine::Log::Warning("GameManager.OnSettingsLoad: the settings document is not a JSON array");
  }
  Require(GameUIManager::Instance, "GameUIManager.Instance", "GameManager.OnSettingsLoad").StopLoading();
}

void GameManager::OnSettingsError() {
  Require(GameUIManager::Instance, "GameUIManager.Instance", "GameManager.OnSettingsError").StopLoading();
}

void ApplyFocusToAudio(bool focus) {
  if (AudioManager* audio = AudioManager::Instance.get()) {
    if (focus)
      audio->Unmute();
    else
      audio->Mute();
  }
}

void GameManager::OnApplicationFocus(bool focus) {
  // An advertisement can take the focus itself, so sound and updates are left alone while one is
  // showing.
  if (AdsManager::IsShowingAd) return;
  // Comes before the pause check, so sound returns with the focus even while the pause menu keeps
  // updates halted.
  ApplyFocusToAudio(focus);
  if (UpdateManager* updates = UpdateManager::Instance.get()) {
    // A pause the focus loss opened stands until the player resumes.
    if (focus && PauseMenu::Holds()) return;
    if (focus)
      updates->Enable();
    else
      updates->Disable();
  }
}
