#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/run/damageable.h"

// Stacks carried objects on top of each other: each shrinks away, reappears on the stack, grows
// back and wobbles.
class Backpack : public engine::Component {
 public:
  struct ItemData {
    engine::Ref<engine::GameObject> Transform;
    ::ItemType ItemType = ::ItemType::Last;
    float Height = 0.0f;
  };

  int maxItemsTransportable = -1;  // negative: no limit
  float lastYPos = 0.0f;
  std::vector<ItemData> items;  // bottom first

  // False when full. Objects still shrinking are not yet on the stack and do not count.
  bool Add(engine::GameObject* pObject, float pHeight, ItemType pType);
  // Takes out the lowest object of that type; it becomes a top-level object.
  bool Remove(ItemType pType, engine::GameObject*& pTrans);
  bool RemoveFirst(engine::GameObject*& pTrans, ItemType& pType);
  void Reorder();
  void IncreaseCapacity(int pAmount) { maxItemsTransportable += pAmount; }

 protected:
  void Awake() override;

 private:
  bool Carries(const engine::GameObject* object) const;
  void TakeOut(std::size_t index, engine::GameObject*& pTrans);
};
