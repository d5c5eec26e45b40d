/*
 * Stores the state and redraws from it: the knob sits at x = 45 when on, -45 when off.
 */
#include "game/ui/switch_ui.h"

#include "game/core/singleton.h"

void SwitchUI::SetUI(bool pIsOn) {
  isOn_ = pIsOn;
  Require(track, "track", "SwitchUI.SetUI").color =
      pIsOn ? glm::vec4(0.22f, 0.70f, 0.33f, 1) : glm::vec4(0.45f, 0.45f, 0.48f, 1);
  Require(knob, "knob", "SwitchUI.SetUI").SetAnchoredPosition({pIsOn ? KNOB_TRAVEL : -KNOB_TRAVEL, 0});
}
