/*
 * Charges for the island bridge plank by plank. InitMe sets the price; each contact then pays for
 * one plank, and a refused payment defeats the player, while the last plank earns the level and
 * finishes the walk.
 */
#include "game/run/game_bridge.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"

void GameBridge::InitMe(int pTotalWoodNeeded) {
  totalWoodNeeded = pTotalWoodNeeded;
  SetUpPrice("GameBridge.InitMe");
}

void GameBridge::OnPlankContact(engine::physics::Collider& other) {
  // Once no plank is left, a further contact must not pay or advance the level again.
  if (!HasPlankLeft()) return;
  const char* caller = "GameBridge.OnTriggerEnter";
  switch (PayNextPlank(caller)) {
    case Payment::Refused:
      Require(other.gameObject().GetComponent<Player>(), "the contacting object's Player", caller).Defeat();
      return;
    case Payment::Laid: return;
    case Payment::Completed:
      // At a saved level of 45 the save stays as it is, but EarnLevel and Finish still run.
      if (PlayerSave::GetLevel() <= LAST_ADVANCING_LEVEL) PlayerSave::NextLevel();
      Require(IGameFlow::Current(), "GameManager.Instance", caller).EarnLevel();
      Require(Require(Player::Self, "Player.Self", caller).movement, "Player.movement", caller).Finish();
      return;
  }
}
