#pragma once
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "game/localisation/translation_types.h"

// The language picked for this scene load and its text table, shared by every text. The translation
// manager picks them; the texts below it read them here, so neither includes the other.
class ChosenLanguage {
 public:
  static std::shared_ptr<const TranslationTable> translations;
  static bool IsRussian;
  static std::shared_ptr<engine::ui::Font> staticRussianFont;

  // The first table entry's text for `pKey`; the empty text when there is none (or no table yet).
  static std::string GetDefaultText(TranslationKey pKey);
  // The same, read in place (a text set from it in play copies into storage it already has).
  static const std::string& FindDefaultText(TranslationKey pKey);
  // The same with `pArg` in place of "{0}"; `fallback` (formatted alike) when the key has no text.
  static std::string GetDefaultText(TranslationKey pKey, const std::string& pArg, const std::string& fallback);
  static std::shared_ptr<engine::ui::Font> GetRussianFont() { return staticRussianFont; }
};
