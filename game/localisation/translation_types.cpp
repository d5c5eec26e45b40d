/*
 * Turns a JSON document into a table of texts by key, and converts languages and keys to and from
 * their names. Load fetches the file's text and hands it to Parse unless an earlier result can be
 * reused; Parse passes each array element to ParseEntry and collects the usable ones. Bad content
 * never stops the caller: an unusable entry is logged and skipped, and an unusable document gives
 * an empty table. The name arrays tie the parts together, since their positions are the enum
 * values.
 */
#include "game/localisation/translation_types.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/kept_parse.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace {

// The position is the enum value, so the order must follow GameLanguagesType: "English" is 0 and
// "Russian" is 10, the numbers kept in the stored setting. The translation manager also builds the
// table's resource path from these names, so renaming one changes which file is loaded.
constexpr std::array<std::string_view, GAME_LANGUAGES_COUNT> kLanguageNames = {
    "English", "Italiano",  "French", "German",  "Spanish", "Portuguese",
    "Dutch",   "Norwegian", "Danish", "Swedish", "Russian"};

// Same rule as above: the order must follow TranslationKey. An entry's "Key" must match a name
// here exactly, case included, so "ClaimKey" (0) and "CLAIMKey" (1) are two different keys. A name
// too many does not compile, but one too few leaves an empty name at the end.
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
                                                                           "UPGRADEKey",
                                                                           "PlayKey",
                                                                           "MaxKey",
                                                                           "SteerHintKey",
                                                                           "WalkHintKey",
                                                                           "NextBridgeKey",
                                                                           "FailObstacleKey",
                                                                           "FailTargetKey",
                                                                           "FailBridgeKey",
                                                                           "SpendWoodKey",
                                                                           "PausedKey",
                                                                           "ResumeKey",
                                                                           "RestartLevelKey",
                                                                           "RestartConfirmKey",
                                                                           "YesKey",
                                                                           "NoKey",
                                                                           "SettingsKey",
                                                                           "MusicKey",
                                                                           "SoundKey",
                                                                           "VibrationKey",
                                                                           "SendFeedbackKey",
                                                                           "SendKey",
                                                                           "FeedbackHintKey",
                                                                           "FieldEmptyKey",
                                                                           "SendFailedKey",
                                                                           "OfflineEarnedKey",
                                                                           "TurnToPortraitKey",
                                                                           "TurnToLandscapeKey",
                                                                           "BreakKey",
                                                                           "RewardInKey",
                                                                           "HillsKey",
                                                                           "DesertKey",
                                                                           "SnowKey",
                                                                           "ForestKey",
                                                                           "ThanksKey"};

// A value outside the array gives an empty view instead of a read past its end. The test for i >=
// 0 comes before the cast to size_t, which would turn -1 into a huge index.
template <typename E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
  const int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(N) ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

// The index of the first equal name becomes the enum value: "French" is found at 2 and returned as
// language 2. The comparison is exact, and an unknown name gives nothing.
template <typename E, std::size_t N>
std::optional<E> ParseIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// Both the field looked up in the document and the prefix of entry names in the log lines.
constexpr const char* kList = "DefaultTextTranslations";

// "<file>: <entry>: <field>: <problem>", as every content problem is written; `sink` (when given)
// collects the lines besides the log.
class Refusals {
 public:
  // `sink` may be null, in which case the lines go to the log alone.
  Refusals(const std::string& file, std::vector<std::string>* sink) : file_(file), sink_(sink) {}
  void Error(const std::string& entry, const std::string& field, const std::string& why) const {
    engine::Log::Error(Line(entry, field, why));
  }
  void Warning(const std::string& entry, const std::string& field, const std::string& why) const {
    engine::Log::Warning(Line(entry, field, why));
  }

 private:
  // Builds the line and also adds it to the sink, so warnings land there as well as errors. An
  // empty field is written as "-", as in "file: DefaultTextTranslations[3]: -: not an object;
  // skipped".
  std::string Line(const std::string& entry, const std::string& field, const std::string& why) const {
    std::string line = file_ + ": " + entry + ": " + (field.empty() ? "-" : field) + ": " + why;
    if (sink_) sink_->push_back(line);
    return line;
  }
  // A reference, not a copy: the file name must outlive this object. In Parse it does, being the
  // caller's argument.
  const std::string& file_;
  std::vector<std::string>* sink_;
};

std::string EntryName(std::size_t index) { return std::string(kList) + "[" + std::to_string(index) + "]"; }

// One entry of the table, or nothing (logged) when it cannot be used.
std::optional<TranslationText> ParseEntry(const nlohmann::json& e, std::size_t index, const Refusals& refuse) {
  // The checks go from the outside in, each one making the next step possible: find needs an
  // object, the name needs a string, and the message about a bad "Text" can quote a key already
  // known to be valid.
  const std::string entry = EntryName(index);
  if (!e.is_object()) {
    refuse.Error(entry, "", "not an object; skipped");
    return std::nullopt;
  }
  const auto key = e.find("Key");
  if (key == e.end() || !key->is_string()) {
    refuse.Error(entry, "Key", "missing or not a text; skipped");
    return std::nullopt;
  }
  const auto parsed = ParseTranslationKey(key->get<std::string>());
  if (!parsed) {
    refuse.Error(entry, "Key", "unknown key \"" + key->get<std::string>() + "\"; skipped");
    return std::nullopt;
  }
  // An empty string is accepted as a text. The entry then counts as present, though the
  // ChosenLanguage lookup with a fallback treats it like a missing one.
  const auto text = e.find("Text");
  if (text == e.end() || !text->is_string()) {
    refuse.Error(entry, "Text", "(" + key->get<std::string>() + ") missing or not a text; skipped");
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

// Both overloads return views into the static name arrays, so the result stays valid for the whole
// run; it is empty for a value without a name.
const std::string* TranslationTable::Find(TranslationKey key) const {
  // Searches from the front, so the earliest entry wins when a key is repeated. Parse relies on
  // this: it keeps repeats in the list and leaves the choice to this loop. The pointer returned is
  // into the table and lasts only as long as that entry does.
  for (const TranslationText& t : DefaultTextTranslations)
    if (t.Key == key) return &t.Text;
  return nullptr;
}

// Tries each key number from 0 up to the count, so the result is in enum order. A key whose text
// is empty is not reported, because Find still returns a pointer for it.
std::vector<TranslationKey> TranslationTable::MissingKeys() const {
  std::vector<TranslationKey> missing;
  for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i)
    if (!Find(static_cast<TranslationKey>(i))) missing.push_back(static_cast<TranslationKey>(i));
  return missing;
}

TranslationTable TranslationTable::Parse(const std::string& json, const std::string& fileName,
                                   std::vector<std::string>* problems) {
  const Refusals refuse(fileName, problems);
  TranslationTable table;
  nlohmann::json doc;
  try {
    // The parser throws on malformed input; catching it here turns a broken file into one logged
    // line and an empty table.
    doc = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    refuse.Error("(root)", "", std::string("not valid JSON (") + e.what() + "); no texts loaded");
    return table;
  }
  // `list` points into doc, or is its end when there is no such field. The condition below tests
  // for that end before it dereferences `list`, so the order of its parts matters.
  const auto list = doc.is_object() ? doc.find(kList) : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    refuse.Error("(root)", kList, "missing or not an array; no texts loaded");
    return table;
  }
  // `i` counts the elements of the document, not the entries kept, so a logged index leads to the
  // right place in the file. With three elements of which the second has an unknown key, the line
  // names [1] and the table ends up with two entries.
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto entry = ParseEntry((*list)[i], i, refuse);
    if (!entry) continue;
    // Has to run before push_back, or each entry would find itself and be reported as a repeat. A
    // repeat is added all the same, but Find stops at the earlier one.
    if (table.Find(entry->Key))
      refuse.Warning(EntryName(i), "Key",
                     std::string(EnumName(entry->Key)) + " repeats an earlier entry, which is the one used");
    table.DefaultTextTranslations.push_back(std::move(*entry));
  }
  return table;
}

// The result is never null: when the text cannot be loaded, the caller gets an empty table, in
// which every lookup finds nothing.
std::shared_ptr<TranslationTable> TranslationTable::Load(const engine::Resources& resources, const std::string& path) {
  // Static, so parsed tables outlast a single call and a later load can reuse them.
  static engine::KeptParse<TranslationTable> kept;
  auto table = std::make_shared<TranslationTable>();
  auto text = resources.LoadText(path, ".json");
  if (!text) return table;
  const std::string file = resources.FilePath(path, ".json");
  // Looked up by the text as well as the file name, which is why the text is loaded before this
  // point. The match is copied into the new table, so the caller never shares the kept one.
  if (const TranslationTable* known = kept.Find(file, *text)) {
    *table = *known;
    return table;
  }
  // Filled by Parse with warnings as well as errors, so even a single repeated key keeps the table
  // from being stored.
  std::vector<std::string> problems;
  *table = Parse(*text, file, &problems);
  // A table with problems is parsed, and its problems told, at every load.
  if (problems.empty()) kept.Keep(file, std::move(*text), *table);
  return table;
}
