/*
 * Keeps one pool per item kind in a static map and routes static calls to it. The initializer
 * passes its assets to InitMe, which builds and registers a spawner for each one it accepts.
 * GetItem and ResetItem find the kind's spawner through the map, and a spawner with an empty pool
 * calls back into GetItemPrefab for the template.
 */
#include "game/run/item_spawner_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/singleton.h"

std::map<ItemType, SpawnerController::Entry> SpawnerController::Items;

void SpawnerController::InitMe(const std::vector<std::shared_ptr<ItemKind>>& pItemData,
                               const ItemSpawnerTemplate& pSPAWNER_PREFAB) {
  if (!pSPAWNER_PREFAB) throw MissingReference("SpawnerController.InitMe: the spawner template is missing");
  for (std::size_t i = 0; i < pItemData.size(); ++i) {
    const auto& asset = pItemData[i];
    if (!asset) {
      engine::Log::Error("SpawnerController.InitMe: itemData[" + std::to_string(i) + "] is empty");
      continue;
    }
    auto existing = Items.find(asset->ItemType);
    // The map is static and can outlast a scene, so an entry counts as a duplicate only while its
    // spawner lives. Of two assets of one kind in the same list, the first wins.
    if (existing != Items.end() && existing->second.Spawner) {
      engine::Log::Error("SpawnerController.InitMe: itemData[" + std::to_string(i) + "].ItemType " +
                         std::to_string(static_cast<int>(asset->ItemType)) + " is already registered; refused");
      continue;
    }
    ItemSpawner* spawner = engine().Instantiate(pSPAWNER_PREFAB);
    if (!spawner) throw MissingReference("SpawnerController.InitMe: the spawner template built no spawner");
    spawner->transform().SetParent(&transform(), false);
    // The asset is passed directly because its kind is not in the map until the next line.
    spawner->InitMe(*asset);
    Items[asset->ItemType] = Entry{spawner, asset};
  }
}

SpawnerController::Entry* SpawnerController::Find(ItemType pType, const char* caller) {
  auto it = Items.find(pType);
  if (it == Items.end()) {
    engine::Log::Error(std::string("SpawnerController.") + caller + ": no items of kind " +
                       std::to_string(static_cast<int>(pType)) + " are registered");
    return nullptr;
  }
  return &it->second;
}

engine::GameObject* SpawnerController::GetItem(ItemType pType) {
  Entry* e = Find(pType, "GetItem");
  return e ? Require(e->Spawner, "Spawner", "SpawnerController.GetItem").GetItem(pType) : nullptr;
}

void SpawnerController::ResetItem(ItemType pType, engine::GameObject* pObj) {
  if (Entry* e = Find(pType, "ResetItem"))
    Require(e->Spawner, "Spawner", "SpawnerController.ResetItem").ResetItem(pObj);
}

const ItemTemplate* SpawnerController::GetItemPrefab(ItemType pType) {
  Entry* e = Find(pType, "GetItemPrefab");
  // The pointer leads into the asset that the entry shares, so use it only while that asset is
  // kept.
  return e && e->Data ? &e->Data->Prefab : nullptr;
}

void SpawnerControllerInitializer::ManagedAwake() {
  Require(controller, "controller", "SpawnerControllerInizializer.MyAwake").InitMe(itemData, spawnerPrefab);
  // The controller must sit on another object, or it would be destroyed here too.
  engine::Destroy(&gameObject());
}
