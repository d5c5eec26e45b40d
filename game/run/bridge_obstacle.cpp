/*
 * Sells a bridge plank by plank: a contact with a plank trigger pays for the next plank in order,
 * whichever trigger was touched. SetUpPrice fixes the price per plank and must run before the
 * first payment. PayNextPlank then takes wood from the inventory, shows the plank and moves
 * plankIndex on. WoodToCross foretells the cost of the rest, and BridgeObstacle defeats the player
 * when a payment is refused.
 */
#include "game/run/bridge_obstacle.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/core/singleton.h"
#include "game/economy/inventory_manager.h"
#include "game/motion/linear_scale.h"
#include "game/run/player.h"
#include "game/widgets/value_ui.h"

void PlankBridge::SetUpPrice(const char* caller) {
  const int planks = static_cast<int>(woodenPlanks.size());
  woodPerPlank = planks > 0 ? totalWoodNeeded / planks : 0;
  // With 3 wood and 5 planks, 3 / 5 gives 0 and is raised to 1: three planks cost 1 each and the
  // last two nothing.
  if (woodPerPlank < 1) woodPerPlank = 1;
  Require(woodNeedText, "woodNeedText", caller).SetText(totalWoodNeeded);
  if (!signScale_ && canvasObj) signScale_ = &canvasObj->AddComponent<LinearScale>();
}

PlankBridge::Payment PlankBridge::PayNextPlank(const char* caller) {
  if (totalWoodNeeded <= 0) woodPerPlank = 0;
  auto& inventory = Require(InventoryManager::Instance, "InventoryManager.Instance", caller);
  // Payment comes before the plank is shown or counted, so after a refusal the same plank is still
  // next.
  if (!inventory.RemoveWood(woodPerPlank)) return Payment::Refused;

  const auto index = static_cast<std::size_t>(plankIndex);
  Require(woodenPlanks[index], "woodenPlanks", caller).SetActive(true);
  if (index < triggers.size()) Require(triggers[index], "triggers", caller).SetActive(false);

  ++plankIndex;
  totalWoodNeeded -= woodPerPlank;
  Require(woodNeedText, "woodNeedText", caller).UpdateValue(totalWoodNeeded);
  if (plankIndex < static_cast<int>(woodenPlanks.size())) return Payment::Laid;

  auto& sign = Require(canvasObj, "canvasObj", caller);
  LinearScale& shrink = signScale_ ? *signScale_ : sign.AddComponent<LinearScale>();
  shrink.StartScale(1.0f, 0.0f, ScaleEndAction::None);
  return Payment::Completed;
}

int PlankBridge::WoodToCross() const {
  int total = totalWoodNeeded, price = woodPerPlank, need = 0;
  // Repeats PayNextPlank's arithmetic on copies, so the two must change together; 3 wood over 5
  // planks adds up 1 + 1 + 1 + 0 + 0 = 3.
  for (int i = std::max(plankIndex, 0); i < static_cast<int>(woodenPlanks.size()); ++i) {
    if (total <= 0) price = 0;
    need += price;
    total -= price;
  }
  return need;
}

float PlankBridge::NextPlankZ() const {
  const auto index = static_cast<std::size_t>(std::max(plankIndex, 0));
  if (index < triggers.size() && triggers[index]) return triggers[index]->transform().position().z;
  return transform().position().z;
}

void PlankTrigger::OnTriggerEnter(engine::physics::Collider& other) {
  PlankBridge* target = bridge ? bridge.get() : GetComponentInParent<PlankBridge>();
  if (target) target->OnPlankContact(other);
}

void BridgeObstacle::Start() { SetUpPrice("BridgeObstacle.Start"); }

void BridgeObstacle::OnPlankContact(engine::physics::Collider&) {
  // Contacts after the last plank are ignored, which also keeps PayNextPlank's index within
  // woodenPlanks.
  if (!HasPlankLeft()) return;
  if (PayNextPlank("BridgeObstacle.OnTriggerEnter") == Payment::Refused)
    Require(Player::Self, "Player.Self", "BridgeObstacle.OnTriggerEnter")
        .DefeatByObstacle(TranslationKey::FailBridgeKey);
}
