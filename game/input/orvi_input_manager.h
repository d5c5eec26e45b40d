#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"
#include "game/input/my_input_action.h"

// The scene's holder of one action set for clicks in the world.
class OrviInputManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<OrviInputManager> Instance;

  void MyAwake() override;
  // The "Click" action of `actions`; a missing reference before MyAwake.
  engine::input::InputAction& Click();
  void Disable();
  void Enable();

  std::unique_ptr<MyInputAction> actions;

 protected:
  void OnDestroy() override;
};
