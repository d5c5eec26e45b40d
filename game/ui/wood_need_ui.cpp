#include "game/ui/wood_need_ui.h"

#include <string>

#include "engine/core/engine.h"
#include "game/core/update_managers.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/run/bridge_obstacle.h"
#include "game/run/game_bridge.h"
#include "game/run/level.h"
#include "game/run/player.h"

namespace {
// A plank this far behind the character is already met: the run has moved past it.
constexpr float kBehind = 0.5f;
}  // namespace

void WoodNeedUI::Start() { StartRoutine(AddToUpdatesWhenReady(this)); }

void WoodNeedUI::OnDestroy() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}

std::optional<int> WoodNeedUI::NextBridgeNeed(const std::vector<engine::Ref<PlankBridge>>& trackBridges, float atZ) {
  const PlankBridge* next = nullptr;
  for (const auto& bridge : trackBridges) {
    if (!bridge || bridge->IsComplete() || bridge->NextPlankZ() < atZ - kBehind) continue;
    if (!next || bridge->NextPlankZ() < next->NextPlankZ()) next = bridge.get();
  }
  if (!next && Level::Instance && Level::Instance->island && Level::Instance->island->bridge &&
      !Level::Instance->island->bridge->IsComplete())
    next = Level::Instance->island->bridge.get();
  if (!next) return std::nullopt;
  return next->WoodToCross();
}

void WoodNeedUI::FindBridges() {
  // The level is built after the screen: the track's bridges are gathered once it is there.
  level_ = Level::Instance;
  bridges_.clear();
  for (BridgeObstacle* bridge : engine().FindObjectsOfType<BridgeObstacle>(true)) bridges_.emplace_back(bridge);
}

void WoodNeedUI::ManagedUpdate() {
  if (level_.get() != Level::Instance.get()) FindBridges();
  const float atZ = Player::Self ? Player::Self->transform().position().z : 0.0f;
  // Past the finish the island bridge's own sign is in view, right under where the counter goes.
  const bool running = !(Level::Instance && Level::Instance->isFinish);
  const std::optional<int> need = running ? NextBridgeNeed(bridges_, atZ) : std::nullopt;
  if (group) group->alpha = need ? 1.0f : 0.0f;
  if (!need || !valueText) return;
  const int wood = InventoryManager::Instance ? InventoryManager::Instance->GetWood() : 0;
  valueText->text = std::to_string(*need);
  valueText->color = wood >= *need ? kCovered : kShort;
}
