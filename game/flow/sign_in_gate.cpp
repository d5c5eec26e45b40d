/*
 * Settles the sign-in status on waking, then polls until a scene controller exists and hands
 * control to its StartLoadingGame.
 */
#include "game/flow/sign_in_gate.h"

#include "game/flow/game_manager.h"
#include "game/flow/main_menu_managers.h"
#include "game/save/player_save.h"

LogInResult SignInGate::LogInStatus = LogInResult::Loading;

void SignInGate::ManagedAwake() {
  LogInStatus = LogInResult::Fail;
  // The save uses its cloud hooks only for a signed-in account.
  PlayerSave::isSignedInToCloud = [] { return LogInStatus == LogInResult::Success; };
  StartRoutine(StartGameManager());
}

engine::Routine SignInGate::StartGameManager() {
  // The check repeats every 0.1 s, since controllers may wake later than this gate. If both exist,
  // GameManager is the one started.
  while ((!GameManager::Instance && !MainMenuManager::Instance) || LogInStatus == LogInResult::Loading)
    co_await engine::WaitForSeconds(CHECK_INTERVAL);
  if (GameManager* game = GameManager::Instance.get())
    game->StartLoadingGame();
  else
    MainMenuManager::Instance->StartLoadingGame();
}
