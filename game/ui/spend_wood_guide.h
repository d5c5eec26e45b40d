#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class NextLevelButton;

// While the next-level button stands dimmed because wood is left, says so over it and marks the
// sign nearest the character that can still take wood.
class SpendWoodGuide : public engine::Component {
 public:
  static constexpr float PULSE_PERIOD = 0.9f;  // seconds per swell of the mark
  static constexpr float PULSE_SCALE = 0.12f;  // how much larger the mark swells

  engine::Ref<NextLevelButton> nextLevel;
  engine::Ref<engine::GameObject> note;       // the message over the button
  engine::Ref<engine::GameObject> mark;       // a ring laid round a sign's pad, in the world
  engine::Ref<engine::GameObject> character;  // whose nearest sign is marked

  // The sign the mark is on; null while nothing is marked.
  engine::GameObject* marked() const { return marked_.get(); }

 protected:
  void Update() override;

 private:
  bool WoodHoldsTheButton() const;

  engine::Ref<engine::GameObject> marked_;
  float elapsed_ = 0.0f;
};
