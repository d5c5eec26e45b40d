/*
 * Writes the text for key into the text component on the same object. Start does so when autoStart
 * is set and quietly gives up without a component, whereas SetTranslation requires one. The table
 * must be loaded first, or the text comes out empty.
 */
#include "game/localisation/translatable_text.h"

#include "engine/ui/text.h"
#include "game/core/singleton.h"
#include "game/localisation/chosen_language.h"

void TranslatableText::Start() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!autoStart || !text) return;
  text->text = ChosenLanguage::GetDefaultText(key);
  if (ChosenLanguage::IsRussian) text->font = ChosenLanguage::staticRussianFont;
}

void TranslatableText::SetFont(std::shared_ptr<engine::ui::Font> russianFont) {
  if (auto* text = GetComponent<engine::ui::Text>()) text->font = std::move(russianFont);
}

void TranslatableText::SetTranslation() {
  Require(GetComponent<engine::ui::Text>(), "text component", "TranslatableText.SetTranslation").text =
      ChosenLanguage::GetDefaultText(key);
}
