/*
 * Keeps carried objects in a list ordered from the bottom up and places them as children of the
 * backpack. Add lists an object at once, but two chained scale animations put it on the stack
 * later, so each callback asks Carries whether it has been taken out meanwhile. Both removal
 * methods go through TakeOut, which closes the gap with Reorder. lastYPos is the height where the
 * next object goes.
 */
#include "game/run/backpack.h"

#include <limits>

#include "engine/core/transform.h"
#include "game/motion/jelly_animation.h"
#include "game/motion/linear_scale.h"

void Backpack::Awake() {
  if (maxItemsTransportable < 0) maxItemsTransportable = std::numeric_limits<int>::max();
}

bool Backpack::Carries(const engine::GameObject* object) const {
  for (const auto& item : items)
    if (item.Transform.get() == object) return true;
  return false;
}

bool Backpack::Add(engine::GameObject* pObject, float pHeight, ItemType pType) {
  if (!pObject) return false;
  if (transform().childCount() >= maxItemsTransportable) return false;
  items.push_back({pObject, pType, pHeight});
  auto* scale = &pObject->AddComponent<LinearScale>();
  // The callbacks may run long after Add has returned, when the object, its scaler or the backpack
  // may be gone, so they hold references they can test.
  const engine::Ref<engine::GameObject> object(pObject);
  const engine::Ref<LinearScale> scaler(scale);
  const engine::Ref<Backpack> self(this);
  scale->StartScale(1.0f, 0.0f, ScaleEndAction::None, [object, scaler, self, pHeight] {
    // Taken out again while shrinking: it no longer belongs on the stack.
    if (!object || !scaler || !self || !self->Carries(object.get())) return;
    engine::Transform& t = object->transform();
    t.SetParent(&self->transform());
    t.SetLocalPosition({0.0f, self->lastYPos, 0.0f});
    // With heights 0.5 and 0.3, the first object sits at 0, the second at 0.5 and a third at 0.8.
    self->lastYPos += pHeight;
    scaler->StartScale(0.0f, 1.0f, ScaleEndAction::None, [object, self] {
      if (!object || !self || !self->Carries(object.get())) return;
      engine::Transform& t = object->transform();
      t.SetParent(&self->transform());
      // The height is read back, not captured, because Reorder may have moved the object while it
      // grew.
      glm::vec3 p = t.localPosition();
      t.SetLocalPosition({0.0f, p.y, 0.0f});
      t.SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
      object->AddComponent<JellyAnimation>().StartJelly();
    });
  });
  return true;
}

void Backpack::TakeOut(std::size_t index, engine::GameObject*& pTrans) {
  pTrans = items[index].Transform.get();
  if (pTrans) pTrans->transform().SetParent(nullptr);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  Reorder();
}

bool Backpack::Remove(ItemType pType, engine::GameObject*& pTrans) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].ItemType == pType) {
      TakeOut(i, pTrans);
      return true;
    }
  pTrans = nullptr;
  return false;
}

bool Backpack::RemoveFirst(engine::GameObject*& pTrans, ItemType& pType) {
  if (items.empty()) {
    pTrans = nullptr;
    pType = ItemType::Last;
    return false;
  }
  // Read before TakeOut erases the entry.
  pType = items[0].ItemType;
  TakeOut(0, pTrans);
  return true;
}

void Backpack::Reorder() {
  lastYPos = 0.0f;
  for (auto& item : items) {
    if (item.Transform) item.Transform->transform().SetLocalPosition({0.0f, lastYPos, 0.0f});
    lastYPos += item.Height;
  }
}
