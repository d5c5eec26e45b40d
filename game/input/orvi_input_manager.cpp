/*
 * Makes and enables one action set in MyAwake, publishes the component through Instance, and
 * passes Click, Enable and Disable on to that set. Those three go through Require, so MyAwake has
 * to run before them; OnDestroy accepts a set that was never made.
 */
#include "game/input/orvi_input_manager.h"

#include "game/core/singleton.h"

engine::Ref<OrviInputManager> OrviInputManager::Instance;

void OrviInputManager::MyAwake() {
  Instance = this;
  actions = std::make_unique<MyInputAction>();
  actions->Enable();
}

engine::input::InputAction& OrviInputManager::Click() {
  return Require(actions.get(), "actions", "OrviInputManager.Click").Player().Click();
}

void OrviInputManager::Disable() { Require(actions.get(), "actions", "OrviInputManager.Disable").Disable(); }
void OrviInputManager::Enable() { Require(actions.get(), "actions", "OrviInputManager.Enable").Enable(); }

void OrviInputManager::OnDestroy() {
  // The set must not stay enabled behind a destroyed scene object.
  if (actions) actions->Dispose();
}
