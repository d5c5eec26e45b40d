/*
 * Holds an action set that ManagedAwake creates and enables, and makes the component reachable
 * through Instance. Click, Enable and Disable need that set and check it with Require, while
 * OnDestroy skips the disposal if ManagedAwake never ran.
 */
#include "game/input/world_click_input.h"

#include "game/core/singleton.h"

engine::Ref<WorldClickInput> WorldClickInput::Instance;

void WorldClickInput::ManagedAwake() {
  Instance = this;
  actions = std::make_unique<GameInputActions>();
  actions->Enable();
}

engine::input::InputAction& WorldClickInput::Click() {
  return Require(actions.get(), "actions", "OrviInputManager.Click").Player().Click();
}

void WorldClickInput::Disable() { Require(actions.get(), "actions", "OrviInputManager.Disable").Disable(); }
void WorldClickInput::Enable() { Require(actions.get(), "actions", "OrviInputManager.Enable").Enable(); }

void WorldClickInput::OnDestroy() {
  // The set must not stay enabled behind a destroyed scene object.
  if (actions) actions->Dispose();
}
