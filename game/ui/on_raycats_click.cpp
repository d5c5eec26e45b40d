#include "game/ui/on_raycats_click.h"

#include "engine/physics/physics_world.h"
#include "game/core/singleton.h"
#include "game/input/orvi_input_manager.h"
#include "game/input/orvi_utils.h"

void OnRaycatsClick::Start() {
  auto& input = Require(OrviInputManager::Instance, "OrviInputManager.Instance", "OnRaycatsClick.Start");
  // Never unsubscribed; the handle lets a click after this component is gone do nothing.
  const engine::Ref<OnRaycatsClick> self(this);
  input.Click().performed.AddListener([self](const auto&) {
    if (self) self->Click();
  });
}

void OnRaycatsClick::Click() {
  const engine::Ray ray = OrviUtils::GetRayFromScreenPoint(camera.get());
  auto& world = Require(engine::physics::PhysicsWorld::Find(engine()), "physics world", "OnRaycatsClick.Click");
  // Unlimited length, and triggers count: anything on the layers is a hit.
  if (world.Raycast(ray, engine::physics::PhysicsWorld::kMaxRayDistance, raycastLayer,
                    engine::physics::QueryTriggers::Collide))
    onClickEvent.Invoke();
}
