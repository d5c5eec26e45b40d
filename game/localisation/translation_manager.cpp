#include "game/localisation/translation_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/frame/game_manager.h"
#include "game/frame/singleton.h"

std::shared_ptr<const TranslationSO> TranslationManager::translations;
bool TranslationManager::IsRussian = false;
std::shared_ptr<engine::ui::Font> TranslationManager::staticRussianFont;

namespace {

constexpr int kEnglish = static_cast<int>(GameLanguagesType::English);
constexpr int kRussian = static_cast<int>(GameLanguagesType::Russian);

// The table of a language other than Russian: English when nothing was picked. Only English and
// Russian tables ship, so another language's number would leave every text empty.
int NonRussianIndex(int stored) {
  if (stored <= kEnglish) return kEnglish;
  engine::Log::Warning("Stored setting " + std::string(TranslationManager::LANG_INDEX_KEY) + " = " +
                       std::to_string(stored) + " names no shipped language; English is used");
  return kEnglish;
}

}  // namespace

int TranslationManager::ReadStoredIndex() const {
  const auto* settings = engine::platform::Settings::Of(engine());
  if (!settings) {
    engine::Log::Error("TranslationManager: no stored settings; the device language decides");
    return LANG_INDEX_ABSENT;
  }
  return settings->GetInt(LANG_INDEX_KEY, LANG_INDEX_ABSENT);
}

void TranslationManager::MyAwake() {
  const int stored = ReadStoredIndex();
  IsRussian = stored == kRussian || (stored < 0 && engine().app.systemLanguage == engine::SystemLanguage::Russian);
  if (IsRussian) staticRussianFont = russianFont;
  const int index = IsRussian ? kRussian : NonRussianIndex(stored);
  translations = TranslationSO::Load(engine().resources,
                                     "Translations/" + std::string(EnumName(static_cast<GameLanguagesType>(index))));
  // Fonts and texts are set only after the table is in place, so a broken list entry stops
  // the filling without leaving the whole scene without texts.
  for (auto& ref : allDefaultTexts) {
    auto& text = Require(ref, "a text of allDefaultTexts", "TranslationManager.MyAwake");
    if (IsRussian) text.SetFont(russianFont);
  }
  for (auto& ref : allDefaultTexts)
    Require(ref, "a text of allDefaultTexts", "TranslationManager.MyAwake").SetTranslation();
}

std::string TranslationManager::GetDefaultText(TranslationKey pKey) {
  const std::string* text = translations ? translations->Find(pKey) : nullptr;
  return text ? *text : std::string();
}

std::string TranslationManager::GetDefaultText(TranslationKey pKey, const std::string& pArg,
                                               const std::string& fallback) {
  std::string text = GetDefaultText(pKey);
  if (text.empty()) text = fallback;
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, pArg);
  return text;
}

void TranslationManager::SetEnglish() { StoreLanguage(GameLanguagesType::English, "TranslationManager.SetEnglish"); }
void TranslationManager::SetRussian() { StoreLanguage(GameLanguagesType::Russian, "TranslationManager.SetRussian"); }

void TranslationManager::StoreLanguage(GameLanguagesType language, const char* caller) {
  auto& settings = Require(engine::platform::Settings::Of(engine()), "stored settings", caller);
  settings.SetInt(LANG_INDEX_KEY, static_cast<int>(language));
  // A failed write is logged by the settings; the choice still holds for this run's reload.
  settings.Save();
  Require(GameManager::Instance, "GameManager.Instance", caller).ReloadScene();
}

void TranslationManager::ResetForTests() {
  translations.reset();
  IsRussian = false;
  staticRussianFont.reset();
}
