#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

// A message panel: shows a text, stays half a second, then fades out as a whole and hides itself.
class AlphaGroupFadeOut : public engine::Component {
 public:
  static constexpr double HOLD_SECONDS = 0.5;   // real time before the fade
  static constexpr double STEP_SECONDS = 0.08;  // real time between two fade steps
  static constexpr float FADE_PER_SECOND = 4.0f;

  engine::Ref<engine::ui::Text> txt;
  engine::Ref<engine::ui::CanvasGroup> group;
  float alpha = 1.0f;

  // Shows the panel at full alpha and starts the fade over, cancelling the one in progress.
  void SetText(const std::string& pTxt);

 protected:
  void OnDisable() override;

 private:
  engine::Routine FadeOut();

  engine::RoutineId fade_ = 0;
};
