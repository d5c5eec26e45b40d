/*
 * Shows the on or off state on the sound and music buttons: the first swaps sprite and tint, the
 * second tints its two images. A missing image throws MissingReference out of SetUI.
 */
#include "game/audio/sound_widgets.h"

#include "game/core/singleton.h"

namespace {
const glm::vec4 kOnColor{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kOffColor{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

void SFXUI::SetUI(bool pIsOn) {
  auto& image = Require(GetComponent<engine::ui::Image>(), "image", "SFXUI.SetUI");
  image.color = pIsOn ? kOnColor : kOffColor;
  image.sprite = pIsOn ? onSprite : offSprite;
}

void MusicUI::SetUI(bool pIsOn) {
  const glm::vec4& color = pIsOn ? kOnColor : kOffColor;
  Require(box, "box", "MusicUI.SetUI").color = color;
  Require(icon, "icon", "MusicUI.SetUI").color = color;
}
