/*
 * Looks texts up by key in the shared table, with an empty text standing for a missing table or
 * key.
 */
#include "game/localisation/chosen_language.h"

std::shared_ptr<const TranslationTable> ChosenLanguage::translations;
bool ChosenLanguage::IsRussian = false;
std::shared_ptr<engine::ui::Font> ChosenLanguage::staticRussianFont;

std::string ChosenLanguage::GetDefaultText(TranslationKey pKey) { return FindDefaultText(pKey); }

const std::string& ChosenLanguage::FindDefaultText(TranslationKey pKey) {
  // Static, so that the reference returned for a missing text stays valid after the call.
  static const std::string none;
  const std::string* text = translations ? translations->Find(pKey) : nullptr;
  return text ? *text : none;
}

std::string ChosenLanguage::GetDefaultText(TranslationKey pKey, const std::string& pArg,
                                           const std::string& fallback) {
  std::string text = GetDefaultText(pKey);
  if (text.empty()) text = fallback;
  // Replaces the first "{0}" and no later one: "Level {0}" with "7" becomes "Level 7".
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, pArg);
  return text;
}
