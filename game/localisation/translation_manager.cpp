#include "game/localisation/translation_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"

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

void TranslationManager::ManagedAwake() {
  const int stored = ReadStoredIndex();
  IsRussian = stored == kRussian || (stored < 0 && engine().app.systemLanguage == engine::SystemLanguage::Russian);
  if (IsRussian) staticRussianFont = russianFont;
  const int index = IsRussian ? kRussian : NonRussianIndex(stored);
  translations = TranslationTable::Load(engine().resources,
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

void TranslationManager::SetEnglish() { StoreLanguage(GameLanguagesType::English, "TranslationManager.SetEnglish"); }
void TranslationManager::SetRussian() { StoreLanguage(GameLanguagesType::Russian, "TranslationManager.SetRussian"); }

void TranslationManager::StoreLanguage(GameLanguagesType language, const char* caller) {
  auto& settings = Require(engine::platform::Settings::Of(engine()), "stored settings", caller);
  settings.SetInt(LANG_INDEX_KEY, static_cast<int>(language));
  // A failed write is logged by the settings; the choice still holds for this run's reload.
  settings.Save();
  Require(IGameFlow::Current(), "GameManager.Instance", caller).ReloadScene();
}

void TranslationManager::ResetForTests() {
  translations.reset();
  IsRussian = false;
  staticRussianFont.reset();
}
