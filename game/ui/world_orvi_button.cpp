/*
 * Presses go to PressOrviButton only while isEnable is set; Enable and Disable change that flag
 * first, then have ShowLook match the look to it.
 */
#include "game/ui/world_orvi_button.h"

#include "engine/ui/image.h"
#include "game/core/singleton.h"
#include "game/ui/orvi_button.h"

void WorldOrviButton::OnPointerDown() {
  if (!isEnable) return;
  PressOrviButton(*this, onClickEvent, "WorldOrviButton.OnPointerDown");
}

void WorldOrviButton::Disable() {
  isEnable = false;
  ShowLook(false, "WorldOrviButton.Disable");
}

void WorldOrviButton::Enable() {
  isEnable = true;
  ShowLook(true, "WorldOrviButton.Enable");
}

// One style applies at a time, chosen by transType. The sprite and colour styles act on the Image
// found on this button; None changes nothing.
void WorldOrviButton::ShowLook(bool pEnabled, const char* caller) {
  switch (transType) {
    case OrviButtonType::None: break;
    case OrviButtonType::Image:
      Require(GetComponent<engine::ui::Image>(), "image", caller).sprite = pEnabled ? enableSprite : disableSprite;
      break;
    case OrviButtonType::Color:
      Require(GetComponent<engine::ui::Image>(), "image", caller).color = pEnabled ? enableColor : disableColor;
      break;
    // Active exactly when the button is disabled, hence the negation.
    case OrviButtonType::BlockObject: Require(disableObject, "disableObject", caller).SetActive(!pEnabled); break;
  }
}
