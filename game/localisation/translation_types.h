#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

// The member name is the name of the language's text table ("Translations/<name>").
enum class GameLanguagesType : int {
  English = 0,
  Italiano = 1,
  French = 2,
  German = 3,
  Spanish = 4,
  Portuguese = 5,
  Dutch = 6,
  Norwegian = 7,
  Danish = 8,
  Swedish = 9,
  Russian = 10
};
constexpr int GAME_LANGUAGES_COUNT = 11;

enum class TranslationKey : int {
  ClaimKey = 0,
  CLAIMKey = 1,
  CLOSEKey = 2,
  CompletedKey = 3,
  LevelKey = 4,
  DontGiveUpKey = 5,
  FailedKey = 6,
  FireRateKey = 7,
  DamageKey = 8,
  LoadingText = 9,
  NoThanksKey = 10,
  OffEarningsMessageKey = 11,
  YouAreOfflineKey = 12,
  RetryKey = 13,
  WinKey = 14,
  NextBiomeKey = 15,
  NextLevelKey = 16,
  WoodKey = 17,
  DoubleShotKey = 18,
  TripleShotKey = 19,
  MoneyKey = 20,
  FREEKey = 21,
  IncreaseStartingWoodKey = 22,
  IncreaseOfflineEarnings = 23,
  UPGRADEKey = 24,
  PlayKey = 25,
  MaxKey = 26,
  SteerHintKey = 27,
  WalkHintKey = 28,
  NextBridgeKey = 29,
  FailObstacleKey = 30,
  FailTargetKey = 31,
  FailBridgeKey = 32,
  SpendWoodKey = 33,
  PausedKey = 34,
  ResumeKey = 35,
  RestartLevelKey = 36,
  RestartConfirmKey = 37,
  YesKey = 38,
  NoKey = 39,
  SettingsKey = 40,
  MusicKey = 41,
  SoundKey = 42,
  VibrationKey = 43,
  SendFeedbackKey = 44,
  SendKey = 45,
  FeedbackHintKey = 46,
  FieldEmptyKey = 47,
  SendFailedKey = 48,
  OfflineEarnedKey = 49,
  TurnToPortraitKey = 50,
  TurnToLandscapeKey = 51,
  BreakKey = 52,
  RewardInKey = 53,
  HillsKey = 54,
  DesertKey = 55,
  SnowKey = 56,
  ForestKey = 57,
  ThanksKey = 58
};
constexpr int TRANSLATION_KEY_COUNT = 59;

// Member names; an out-of-range value has the empty name.
std::string_view EnumName(GameLanguagesType language);
std::string_view EnumName(TranslationKey key);
// Exact, case-sensitive member names.
std::optional<GameLanguagesType> ParseGameLanguagesType(std::string_view name);
std::optional<TranslationKey> ParseTranslationKey(std::string_view name);

struct TranslationText {
  TranslationKey Key = TranslationKey::ClaimKey;
  std::string Text;
  bool operator==(const TranslationText&) const = default;
};

// One language's text table. On disk (content/Translations/<language>.json):
//   { "DefaultTextTranslations": [ { "Key": "LevelKey", "Text": "Level" }, ... ] }
// Entries keep their file order; a key may repeat (the first one is the one looked up).
struct TranslationTable {
  std::vector<TranslationText> DefaultTextTranslations;

  // The first entry's text for `key`, or nothing.
  const std::string* Find(TranslationKey key) const;
  // Keys with no entry, in key order.
  std::vector<TranslationKey> MissingKeys() const;

  // Reads a table from its JSON text. Bad entries are refused one by one with an error line naming
  // `fileName`, the entry and the field; the others load. A document that is not a table loads empty.
  // `problems`, when given, also receives every line logged.
  static TranslationTable Parse(const std::string& json, const std::string& fileName,
                             std::vector<std::string>* problems = nullptr);
  // The table stored as the resource `path` ("Translations/English"); empty (logged) when missing.
  static std::shared_ptr<TranslationTable> Load(const engine::Resources& resources, const std::string& path);
};
