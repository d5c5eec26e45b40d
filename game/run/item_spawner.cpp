/*
 * Lends out copies of one item from a queue. InitMe seeds it with one copy, GetItem reuses the
 * front one or builds another, and ResetItem switches a copy off and queues it again.
 */
#include "game/run/item_spawner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/run/item_spawner_controller.h"

void ItemSpawner::InitMe(const ItemKind& pData) {
  if (!pData.Prefab) {
    engine::Log::Error("ItemSpawner.InitMe: the item asset has no Prefab");
    return;
  }
  engine::GameObject* copy = engine().Instantiate(pData.Prefab);
  if (!copy) return;
  copy->transform().SetParent(&transform(), false);
  copy->SetActive(false);
  ++made_;
  itemPool.push_back(copy);
}

engine::GameObject* ItemSpawner::GetItem(ItemType pType) {
  while (!itemPool.empty()) {
    engine::GameObject* item = itemPool.front().get();
    itemPool.pop_front();
    if (!item) continue;  // destroyed while pooled
    item->SetActive(true);
    return item;
  }
  if (made_ >= MAX_ITEMS) return nullptr;
  const ItemTemplate* prefab = SpawnerController::GetItemPrefab(pType);
  if (!prefab || !*prefab) return nullptr;
  engine::GameObject* copy = engine().Instantiate(*prefab);
  if (copy) ++made_;
  // Only a successful build counts towards MAX_ITEMS.
  return copy;
}

// Return a copy once per loan: queued twice, it would be handed to two callers.
void ItemSpawner::ResetItem(engine::GameObject* pObj) {
  if (!pObj) return;
  pObj->SetActive(false);
  itemPool.push_back(pObj);
}
