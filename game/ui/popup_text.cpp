/*
 * Shows one text and hands it back: the animation's end arrives by name in ReceiveEvent, which
 * returns the text to the spawner.
 */
#include "game/ui/popup_text.h"

#include "game/core/singleton.h"
#include "game/ui/popup_text_spawner.h"

void PopUpText::Spawn(const std::string& pText, glm::vec2 pPos, glm::vec4 pColor) {
  transform().SetPosition(glm::vec3(pPos.x, pPos.y, 0.0f));
  auto& t = Require(text, "text", "PopUpText.Spawn");
  t.text = pText;
  t.color = pColor;
  // Triggered last, when place, text and colour are already set.
  Require(animator, "animator", "PopUpText.Spawn").SetTrigger("Spawn");
}

void PopUpText::AnimationEnd() { PopupTextSpawner::Restore(this); }

bool PopUpText::ReceiveEvent(const std::string& name) {
  if (name != "AnimationEnd") return false;
  AnimationEnd();
  return true;
}
