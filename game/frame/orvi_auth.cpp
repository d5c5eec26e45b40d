/*
 * Settles the sign-in status as failed, then waits in a routine for a scene controller and starts
 * its loading.
 */
#include "game/frame/orvi_auth.h"

#include "game/frame/game_manager.h"
#include "game/frame/main_menu_managers.h"

LogInResult OrviAuth::LogInStatus = LogInResult::Loading;

void OrviAuth::MyAwake() {
  // Any value but Loading lets the routine's wait end once a controller exists.
  LogInStatus = LogInResult::Fail;
  StartRoutine(StartGameManager());
}

engine::Routine OrviAuth::StartGameManager() {
  while ((!GameManager::Instance && !MainMenuManager::Instance) || LogInStatus == LogInResult::Loading)
    co_await engine::WaitForSeconds(CHECK_INTERVAL);
  if (GameManager* game = GameManager::Instance.get())
    game->StartLoadingGame();
  else
    MainMenuManager::Instance->StartLoadingGame();
}
