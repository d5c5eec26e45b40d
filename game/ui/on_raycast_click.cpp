#include "game/ui/on_raycast_click.h"

#include "engine/physics/physics_world.h"
#include "game/core/singleton.h"
#include "game/input/world_click_input.h"
#include "game/input/screen_to_world.h"

void OnRaycastClick::Start() {
  auto& input = Require(WorldClickInput::Instance, "OrviInputManager.Instance", "OnRaycatsClick.Start");
  // Never unsubscribed; the handle lets a click after this component is gone do nothing.
  const engine::Ref<OnRaycastClick> self(this);
  input.Click().performed.AddListener([self](const auto&) {
    if (self) self->Click();
  });
}

void OnRaycastClick::Click() {
  const engine::Ray ray = ScreenToWorld::GetRayFromScreenPoint(camera.get());
  auto& world = Require(engine::physics::PhysicsWorld::Find(engine()), "physics world", "OnRaycatsClick.Click");
  // Unlimited length, and triggers count: anything on the layers is a hit.
  if (world.Raycast(ray, engine::physics::PhysicsWorld::kMaxRayDistance, raycastLayer,
                    engine::physics::QueryTriggers::Collide))
    onClickEvent.Invoke();
}
