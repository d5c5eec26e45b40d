#pragma once
#include "engine/core/component.h"

// A marker for texts in the scene; it has no behaviour and removes itself as its object is made.
class TextModifier : public engine::Component {
 protected:
  void Awake() override;
};
