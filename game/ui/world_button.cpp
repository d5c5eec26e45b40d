/*
 * A press runs the shared PressButton while the button is enabled; Enable and Disable set the flag
 * and redraw the look through ShowLook.
 */
#include "game/ui/world_button.h"

#include "engine/ui/image.h"
#include "game/core/singleton.h"
#include "game/ui/tap_button.h"

void WorldButton::OnPointerDown() {
  if (!isEnable) return;
  PressButton(*this, onClickEvent, "WorldOrviButton.OnPointerDown");
}

void WorldButton::Disable() {
  isEnable = false;
  ShowLook(false, "WorldOrviButton.Disable");
}

void WorldButton::Enable() {
  isEnable = true;
  ShowLook(true, "WorldOrviButton.Enable");
}

// Changes just the one feature transType selects. Image and Color need an Image component on the
// button's own object; None leaves the look alone.
void WorldButton::ShowLook(bool pEnabled, const char* caller) {
  switch (transType) {
    case WorldButtonOffStyle::None: break;
    case WorldButtonOffStyle::Image:
      Require(GetComponent<engine::ui::Image>(), "image", caller).sprite = pEnabled ? enableSprite : disableSprite;
      break;
    case WorldButtonOffStyle::Color:
      Require(GetComponent<engine::ui::Image>(), "image", caller).color = pEnabled ? enableColor : disableColor;
      break;
    // The flag is inverted: this object shows while the button is off.
    case WorldButtonOffStyle::BlockObject: Require(disableObject, "disableObject", caller).SetActive(!pEnabled); break;
  }
}
