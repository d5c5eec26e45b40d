#include "game/localisation/translation_types.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

constexpr std::array<std::string_view, GAME_LANGUAGES_COUNT> kLanguageNames = {
    "English", "Italiano",  "French", "German",  "Spanish", "Portuguese",
    "Dutch",   "Norwegian", "Danish", "Swedish", "Russian"};

constexpr std::array<std::string_view, TRANSLATION_KEY_COUNT> kKeyNames = {"ClaimKey",
                                                                           "CLAIMKey",
                                                                           "CLOSEKey",
                                                                           "CompletedKey",
                                                                           "LevelKey",
                                                                           "DontGiveUpKey",
                                                                           "FailedKey",
                                                                           "FireRateKey",
                                                                           "DamageKey",
                                                                           "LoadingText",
                                                                           "NoThanksKey",
                                                                           "OffEarningsMessageKey",
                                                                           "YouAreOfflineKey",
                                                                           "RetryKey",
                                                                           "WinKey",
                                                                           "NextBiomeKey",
                                                                           "NextLevelKey",
                                                                           "WoodKey",
                                                                           "DoubleShotKey",
                                                                           "TripleShotKey",
                                                                           "MoneyKey",
                                                                           "FREEKey",
                                                                           "IncreaseStartingWoodKey",
                                                                           "IncreaseOfflineEarnings",
                                                                           "UPGRADEKey"};

template <typename E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
  const int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(N) ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

template <typename E, std::size_t N>
std::optional<E> ParseIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

void Refuse(const std::string& fileName, const std::string& where, const std::string& why) {
  engine::Log::Error("Translation table " + fileName + ": " + where + ": " + why);
}

// One entry of the table, or nothing (logged) when it cannot be used.
std::optional<TranslationText> ParseEntry(const nlohmann::json& e, std::size_t index, const std::string& fileName) {
  const std::string entry = "entry " + std::to_string(index);
  if (!e.is_object()) {
    Refuse(fileName, entry, "not an object; skipped");
    return std::nullopt;
  }
  const auto key = e.find("Key");
  if (key == e.end() || !key->is_string()) {
    Refuse(fileName, entry + " field \"Key\"", "missing or not a text; skipped");
    return std::nullopt;
  }
  const auto parsed = ParseTranslationKey(key->get<std::string>());
  if (!parsed) {
    Refuse(fileName, entry + " field \"Key\"", "unknown key \"" + key->get<std::string>() + "\"; skipped");
    return std::nullopt;
  }
  const auto text = e.find("Text");
  if (text == e.end() || !text->is_string()) {
    Refuse(fileName, entry + " (" + key->get<std::string>() + ") field \"Text\"", "missing or not a text; skipped");
    return std::nullopt;
  }
  return TranslationText{*parsed, text->get<std::string>()};
}

}  // namespace

std::string_view EnumName(GameLanguagesType language) { return NameIn(kLanguageNames, language); }
std::string_view EnumName(TranslationKey key) { return NameIn(kKeyNames, key); }

std::optional<GameLanguagesType> ParseGameLanguagesType(std::string_view name) {
  return ParseIn<GameLanguagesType>(kLanguageNames, name);
}
std::optional<TranslationKey> ParseTranslationKey(std::string_view name) {
  return ParseIn<TranslationKey>(kKeyNames, name);
}

const std::string* TranslationSO::Find(TranslationKey key) const {
  for (const TranslationText& t : DefaultTextTranslations)
    if (t.Key == key) return &t.Text;
  return nullptr;
}

std::vector<TranslationKey> TranslationSO::MissingKeys() const {
  std::vector<TranslationKey> missing;
  for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i)
    if (!Find(static_cast<TranslationKey>(i))) missing.push_back(static_cast<TranslationKey>(i));
  return missing;
}

TranslationSO TranslationSO::Parse(const std::string& json, const std::string& fileName) {
  TranslationSO table;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    Refuse(fileName, "document", std::string("not valid JSON (") + e.what() + "); no texts loaded");
    return table;
  }
  const auto list = doc.is_object() ? doc.find("DefaultTextTranslations") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    Refuse(fileName, "field \"DefaultTextTranslations\"", "missing or not an array; no texts loaded");
    return table;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto entry = ParseEntry((*list)[i], i, fileName);
    if (!entry) continue;
    if (table.Find(entry->Key))
      engine::Log::Warning("Translation table " + fileName + ": entry " + std::to_string(i) + " field \"Key\": " +
                           std::string(EnumName(entry->Key)) + " repeats an earlier entry, which is the one used");
    table.DefaultTextTranslations.push_back(std::move(*entry));
  }
  return table;
}

std::shared_ptr<TranslationSO> TranslationSO::Load(const engine::Resources& resources, const std::string& path) {
  auto table = std::make_shared<TranslationSO>();
  if (auto text = resources.LoadText(path, ".json")) *table = Parse(*text, resources.FilePath(path, ".json"));
  return table;
}
