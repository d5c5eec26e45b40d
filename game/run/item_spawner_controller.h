#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"
#include "game/run/item_kind.h"
#include "game/run/item_spawner.h"

// The registry of item pools by kind, built at start-up and reachable from anywhere.
class SpawnerController : public engine::Component {
 public:
  struct Entry {
    engine::Ref<ItemSpawner> Spawner;
    std::shared_ptr<ItemKind> Data;
  };
  static std::map<ItemType, Entry> Items;

  // One spawner (a copy of the template, child of this object) per asset. A kind that is already
  // registered by a live spawner is refused with a log line; an entry left by a previous scene is replaced.
  void InitMe(const std::vector<std::shared_ptr<ItemKind>>& pItemData, const ItemSpawnerTemplate& pSPAWNER_PREFAB);

  // The lookups log and give null for a kind that is not registered.
  static engine::GameObject* GetItem(ItemType pType);
  static void ResetItem(ItemType pType, engine::GameObject* pObj);
  static const ItemTemplate* GetItemPrefab(ItemType pType);

  static void ResetForTests() { Items.clear(); }

 private:
  static Entry* Find(ItemType pType, const char* caller);
};

// Builds the registry at creation and then removes its own object.
class SpawnerControllerInitializer : public engine::Component, public IAwakable {
 public:
  engine::Ref<SpawnerController> controller;
  std::vector<std::shared_ptr<ItemKind>> itemData;
  ItemSpawnerTemplate spawnerPrefab;

  void ManagedAwake() override;
};
