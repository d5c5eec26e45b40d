#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/lifecycle.h"

// Pops "+N" at the wood counter whenever the run brings wood (drops, gates), through the screen's
// pop-up texts. Wood given before the run starts (the starting wood) pops nothing.
class WoodGainPopup : public engine::Component, public IUpdatable {
 public:
  static inline const glm::vec4 kColor{1.0f, 0.86f, 0.55f, 1.0f};

  engine::Ref<engine::GameObject> popAt;  // the counter; the text rises from just below it
  glm::vec2 offset{0.0f};                 // from popAt, in screen pixels

  void ManagedUpdate() override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int lastWood_ = -1;
};
