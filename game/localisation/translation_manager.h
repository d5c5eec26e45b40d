#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "game/core/lifecycle.h"
#include "game/localisation/chosen_language.h"
#include "game/localisation/translatable_text.h"
#include "game/localisation/translation_types.h"

// Picks the language once per scene load, loads its text table and fills the scene's listed texts.
// The choice and the table are static (ChosenLanguage), so every other part asks here by key.
class TranslationManager : public engine::Component, public IAwakable, public ChosenLanguage {
 public:
  // Stored setting: absent until the player picks a language, then 0 (English) or 10 (Russian).
  static constexpr const char* LANG_INDEX_KEY = "LangIndex";
  static constexpr int LANG_INDEX_ABSENT = -1;
  // The face every other text uses (DejaVu Sans has the Cyrillic letters): a text keeps its weight
  // and width whichever language is picked.
  static constexpr const char* RUSSIAN_FONT_PATH = engine::ui::Font::kDefaultPath;

  // Set on the scene object; defaults to the font at RUSSIAN_FONT_PATH.
  std::shared_ptr<engine::ui::Font> russianFont = LoadRussianFont();
  std::vector<engine::Ref<TranslatableText>> allDefaultTexts;

  void ManagedAwake() override;
  // Bound to the language controls: store the choice, write the settings, reload the scene.
  void SetEnglish();
  void SetRussian();

  static std::shared_ptr<engine::ui::Font> LoadRussianFont() { return engine::ui::Font::Load(RUSSIAN_FONT_PATH); }
  // The statics as before any scene load: no table, not Russian, no Russian font.
  static void ResetForTests();

 private:
  int ReadStoredIndex() const;
  void StoreLanguage(GameLanguagesType language, const char* caller);
};
