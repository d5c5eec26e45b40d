#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/lifecycle.h"
#include "game/input/game_input_actions.h"

// The scene's holder of one action set for clicks in the world.
class WorldClickInput : public engine::Component, public IAwakable {
 public:
  static engine::Ref<WorldClickInput> Instance;

  void ManagedAwake() override;
  // The "Click" action of `actions`; a missing reference before ManagedAwake.
  engine::input::InputAction& Click();
  void Disable();
  void Enable();

  std::unique_ptr<GameInputActions> actions;

 protected:
  void OnDestroy() override;
};
