#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"
#include "game/run/item_kind.h"

// The pool of one kind of item: inactive copies kept as its children.
class ItemSpawner : public engine::Component {
 public:
  // Copies out at once, past which none is made: a caller asking in a loop cannot fill the scene.
  static constexpr int MAX_ITEMS = 256;

  engine::RingQueue<engine::Ref<engine::GameObject>> itemPool;

  // One copy of the template, inactive, in the pool.
  void InitMe(const ItemKind& pData);
  // The oldest pooled copy, activated; a fresh top-level copy when the pool is empty (null, logged,
  // when the kind has no template; null when MAX_ITEMS copies are out).
  engine::GameObject* GetItem(ItemType pType);
  // Inactive, at the end of the pool.
  void ResetItem(engine::GameObject* pObj);

 private:
  int made_ = 0;
};

// A spawner template: builds a fresh spawner object and returns its spawner.
using ItemSpawnerTemplate = std::function<ItemSpawner*()>;
