/*
 * Compares the wood count with the one from the previous update and pops the difference, so going
 * from 12 to 15 shows "+3".
 */
#include "game/ui/wood_gain_popup.h"

#include <string>

#include "engine/core/transform.h"
#include "game/core/update_managers.h"
#include "game/economy/inventory_manager.h"
#include "game/run/player.h"
#include "game/run/player_movement.h"
#include "game/ui/popup_text_spawner.h"

void WoodGainPopup::Start() { StartRoutine(AddToUpdatesWhenReady(this)); }

void WoodGainPopup::OnDestroy() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}

void WoodGainPopup::ManagedUpdate() {
  if (!InventoryManager::Instance) return;
  const int wood = InventoryManager::Instance->GetWood();
  const bool running = Player::Self && Player::Self->movement && Player::Self->movement->started;
  // A negative lastWood_ means no count has been read yet, so the first reading pops nothing.
  if (running && lastWood_ >= 0 && wood > lastWood_ && popAt) {
    const glm::vec3 at = popAt->transform().position();
    PopupTextSpawner::SpawnText("+" + std::to_string(wood - lastWood_), glm::vec2(at) + offset, kColor);
  }
  // Stored even when nothing pops; otherwise wood gained before the run would pop once it starts.
  lastWood_ = wood;
}
