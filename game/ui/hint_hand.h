#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"

// A hand that slides to and fro between two anchored positions, easing at each end, to show a
// gesture. `to` may change while it runs (the walk hint turns it toward a sign).
class HintHand : public engine::Component {
 public:
  static constexpr float PERIOD = 1.6f;  // seconds for there and back

  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};

  // Where the hand is `seconds` into its motion.
  glm::vec2 At(float seconds) const;

 protected:
  void OnEnable() override { elapsed_ = 0.0f; }
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};
