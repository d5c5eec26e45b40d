#pragma once
#include <functional>

#include "engine/core/game_object.h"
#include "game/run/damageable.h"

// An item template: builds a fresh object tree and returns its root.
using ItemTemplate = std::function<engine::GameObject*()>;

// A data asset: the template of one kind of item.
struct ItemKind {
  ItemTemplate Prefab;
  ::ItemType ItemType = ::ItemType::Last;
};
