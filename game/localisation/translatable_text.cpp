#include "game/localisation/translatable_text.h"

#include "engine/ui/text.h"
#include "game/frame/singleton.h"
#include "game/localisation/translation_manager.h"

void TranslatableText::Start() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!autoStart || !text) return;
  text->text = TranslationManager::GetDefaultText(key);
  if (TranslationManager::IsRussian) text->font = TranslationManager::staticRussianFont;
}

void TranslatableText::SetFont(std::shared_ptr<engine::ui::Font> russianFont) {
  if (auto* text = GetComponent<engine::ui::Text>()) text->font = std::move(russianFont);
}

void TranslatableText::SetTranslation() {
  Require(GetComponent<engine::ui::Text>(), "text component", "TranslatableText.SetTranslation").text =
      TranslationManager::GetDefaultText(key);
}
