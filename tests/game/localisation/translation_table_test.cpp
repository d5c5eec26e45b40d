/*
 * Checks the names of the translation enums, the parsing of a JSON table and the loading of that
 * table from a resource folder. Parsing is fed text directly under the name "t.json", so each
 * expected message can be written out in full, while loading goes through real files under a
 * temporary root. Bad input is expected to cost as little as possible: a bad entry is dropped
 * alone, and a document that cannot be used gives an empty table. Each LogCapture is made before
 * the call whose messages it has to hold.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/localisation/translation_types.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

TEST(TranslationEnums, EveryMemberNameReadsBackAndOthersAreRefused) {
  for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i) {
    const auto key = static_cast<TranslationKey>(i);
    // An empty name is also what a number outside the enum gives, so a member without a name stops
    // the test here, with its index printed.
    ASSERT_FALSE(EnumName(key).empty()) << i;
    EXPECT_EQ(ParseTranslationKey(EnumName(key)), key);
  }
  for (int i = 0; i < GAME_LANGUAGES_COUNT; ++i) {
    const auto language = static_cast<GameLanguagesType>(i);
    EXPECT_EQ(ParseGameLanguagesType(EnumName(language)), language);
  }
  // The table names the resource files, so the two shipped ones must spell exactly so.
  EXPECT_EQ(EnumName(GameLanguagesType::English), "English");
  EXPECT_EQ(EnumName(GameLanguagesType::Russian), "Russian");
  EXPECT_EQ(EnumName(TranslationKey::UPGRADEKey), "UPGRADEKey");
  // The count is one past the last key, since the loop above ends at count - 1. Such a number gets
  // an empty name.
  EXPECT_EQ(EnumName(static_cast<TranslationKey>(TRANSLATION_KEY_COUNT)), "");
  // Matching respects case: LevelKey exists, yet "levelkey" is refused. Empty text must not match
  // the empty name of an out-of-range value either.
  EXPECT_FALSE(ParseTranslationKey("levelkey"));
  EXPECT_FALSE(ParseTranslationKey(""));
  EXPECT_FALSE(ParseGameLanguagesType("Italian"));
}

TEST(TranslationTable, LooksUpTheFirstEntryOfARepeatedKeyAndReportsMissingKeys) {
  LogCapture log;
  const auto table = TranslationTable::Parse(R"({"DefaultTextTranslations": [
      {"Key": "WinKey", "Text": "You Win!"},
      {"Key": "LevelKey", "Text": "Level"},
      {"Key": "WinKey", "Text": "Victory"}]})",
                                          "t.json");
  // A repeated key is not removed from the list: three entries stay, and the lookup decides which
  // of them counts.
  ASSERT_EQ(table.DefaultTextTranslations.size(), 3u);
  // Find returns a pointer, null when the key is absent, so it is asserted before the next line
  // dereferences it.
  ASSERT_NE(table.Find(TranslationKey::WinKey), nullptr);
  EXPECT_EQ(*table.Find(TranslationKey::WinKey), "You Win!");
  EXPECT_EQ(*table.Find(TranslationKey::LevelKey), "Level");
  EXPECT_EQ(table.Find(TranslationKey::FREEKey), nullptr);
  // Three entries cover only two different keys, so two are subtracted from the count, not three.
  EXPECT_EQ(table.MissingKeys().size(), static_cast<std::size_t>(TRANSLATION_KEY_COUNT - 2));
  // Entries are numbered from zero, so [2] is the third one. A repeat is a warning only, which the
  // error count of zero confirms.
  EXPECT_TRUE(log.Contains(LogType::Warning, "t.json: DefaultTextTranslations[2]: Key: WinKey repeats"));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST(TranslationTable, ABadEntryIsRefusedByFileEntryAndFieldWhileTheOthersLoad) {
  struct Case {
    const char* entry;
    const char* message;
  };
  // The bad entry is put between two good ones, so its index is 1 in each message. A field of "-"
  // means the entry as a whole is at fault. Once the key is readable, a fault in the text names it
  // too, as in (RetryKey).
  const Case cases[] = {
      {R"("LevelKey")", "t.json: DefaultTextTranslations[1]: -: not an object"},
      {R"({"Text": "x"})", "t.json: DefaultTextTranslations[1]: Key: missing or not a text"},
      {R"({"Key": 4, "Text": "x"})", "t.json: DefaultTextTranslations[1]: Key: missing or not a text"},
      {R"({"Key": "Levle", "Text": "x"})", "t.json: DefaultTextTranslations[1]: Key: unknown key \"Levle\""},
      {R"({"Key": "RetryKey"})", "t.json: DefaultTextTranslations[1]: Text: (RetryKey) missing or not a text"},
      {R"({"Key": "RetryKey", "Text": null})", "t.json: DefaultTextTranslations[1]: Text: (RetryKey)"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string doc = std::string(R"({"DefaultTextTranslations": [{"Key": "WinKey", "Text": "Win"}, )") +
                            c.entry + R"(, {"Key": "LevelKey", "Text": "Level"}]})";
    const auto table = TranslationTable::Parse(doc, "t.json");
    EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << c.entry;
    // One bad entry gives exactly one error: an entry without a usable key must not be reported a
    // second time for its text.
    EXPECT_EQ(log.Count(LogType::Error), 1) << c.entry;
    // Two entries rather than three show that the bad one leaves no blank behind, and that reading
    // goes on after it.
    ASSERT_EQ(table.DefaultTextTranslations.size(), 2u) << c.entry;
    EXPECT_EQ(*table.Find(TranslationKey::WinKey), "Win");
    EXPECT_EQ(*table.Find(TranslationKey::LevelKey), "Level");
  }
}

TEST(TranslationTable, ADocumentThatIsNoTableLoadsEmptyWithItsReason) {
  struct Case {
    std::string doc;
    const char* message;
  };
  // The second document has sound JSON structure but broken UTF-8: \xC3 opens a two-byte character
  // and \x28 cannot continue it. It is an ordinary literal because a raw one would keep the
  // escapes as text.
  const Case cases[] = {
      {"{\"DefaultTextTranslations\": [", "t.json: (root): -: not valid JSON"},
      {"{\"DefaultTextTranslations\": [{\"Key\": \"WinKey\", \"Text\": \"\xC3\x28\"}]}",
       "t.json: (root): -: not valid JSON"},
      {"[]", "t.json: (root): DefaultTextTranslations: missing or not an array"},
      {R"({"Translations": []})", "t.json: (root): DefaultTextTranslations: missing or not an array"},
      {R"({"DefaultTextTranslations": {"Key": "WinKey", "Text": "Win"}})",
       "t.json: (root): DefaultTextTranslations: missing or not an array"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const auto table = TranslationTable::Parse(c.doc, "t.json");
    EXPECT_TRUE(table.DefaultTextTranslations.empty()) << c.doc;
    EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << c.doc;
  }
}

TEST(TranslationTable, LoadsAResourceFileAndNamesItsPathWhenItIsBadOrMissing) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path root = fs::path(testing::TempDir()) / ("td_lang_table_" + std::to_string(::getpid()));
  fs::create_directories(root / "Translations");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded.
  std::ofstream(root / "Translations/English.json")
      << R"({"DefaultTextTranslations": [{"Key": "FREEKey", "Text": "FREE"}]})";
  std::ofstream(root / "Translations/German.json") << R"({"DefaultTextTranslations": [{"Key": "FREEKey"}]})";
  const engine::Resources resources(root.string());
  LogCapture log;

  const auto english = TranslationTable::Load(resources, "Translations/English");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(*english->Find(TranslationKey::FREEKey), "FREE");
  // Checked before the two failing loads, because the same capture goes on collecting their
  // errors.
  EXPECT_EQ(log.Count(LogType::Error), 0);

  // The resource is asked for without its extension, but the message carries the full path on
  // disk, ".json" included.
  const auto german = TranslationTable::Load(resources, "Translations/German");
  EXPECT_TRUE(german->DefaultTextTranslations.empty());
  EXPECT_TRUE(log.Contains(LogType::Error,
                           (root / "Translations/German.json").string() + ": DefaultTextTranslations[0]: Text: (FREEKey)"));

  // No such file was written. The result is still an empty table and not null, so callers can
  // search it without a check.
  const auto dutch = TranslationTable::Load(resources, "Translations/Dutch");
  ASSERT_NE(dutch, nullptr);
  EXPECT_TRUE(dutch->DefaultTextTranslations.empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "Translations/Dutch"));
  fs::remove_all(root);
}
