#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A text that stays for a while and then fades, each frame taking a share of the alpha left.
class TextDisappear : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  float timeToDisappear = 0.0f;  // scaled seconds before the fade
  float disappearSpeed = 0.0f;   // share of the remaining alpha removed per second

  // Restarts the effect from full alpha, cancelling the one in progress.
  void SetText(const std::string& txt, float _timeToDisappear, float _disappearSpeed);
  void SetText(std::string& txt, float _timeToDisappear, float _disappearSpeed);

 private:
  engine::Routine Fade();

  engine::RoutineId fade_ = 0;
};
