#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "game/localisation/translation_manager.h"
#include "game/localisation/translation_types.h"

using engine::LogCapture;
using engine::LogType;

namespace {

bool IsCyrillic(char32_t c) { return c >= 0x0400 && c <= 0x04FF; }

bool HasCyrillic(const std::string& text) {
  for (char32_t c : engine::ui::DecodeUtf8(text))
    if (IsCyrillic(c)) return true;
  return false;
}

std::shared_ptr<TranslationTable> LoadShipped(const char* language) {
  const engine::Resources resources(engine::Resources::DefaultRoot());
  return TranslationTable::Load(resources, std::string("Translations/") + language);
}

// Where each text is shown, in units of the 1080 x 1920 reference canvas: the font size it is
// laid out at, the width of its box and how many lines the box allows. The windows and buttons
// follow the game screen's layout (labels 900 wide, captions at 0.45 of the button's height);
// gate titles sit on the gate's 600-wide panel, beside an 80-wide icon on wood and money gates.
struct Slot {
  int fontSize;
  float width;
  int lines;
};

Slot SlotOf(TranslationKey key) {
  switch (key) {
    case TranslationKey::CompletedKey:
    case TranslationKey::FailedKey: return {120, 900, 1};  // window titles
    case TranslationKey::WinKey:
    case TranslationKey::DontGiveUpKey:
    case TranslationKey::YouAreOfflineKey: return {80, 900, 1};
    case TranslationKey::LoadingText: return {90, 900, 1};
    case TranslationKey::NextBiomeKey: return {56, 900, 1};
    case TranslationKey::LevelKey: return {72, 900, 1};               // followed by " 44"
    case TranslationKey::OffEarningsMessageKey: return {52, 900, 2};  // message above the earned amount
    case TranslationKey::RetryKey: return {76, 560, 1};
    case TranslationKey::CLAIMKey: return {76, 420, 1};  // beside the icon of the advertised reward
    case TranslationKey::CLOSEKey: return {67, 460, 1};
    case TranslationKey::FireRateKey:
    case TranslationKey::DamageKey:
    case TranslationKey::DoubleShotKey:
    case TranslationKey::TripleShotKey: return {48, 600, 1};
    case TranslationKey::WoodKey:
    case TranslationKey::MoneyKey: return {48, 400, 1};  // clear of the icon on either side
    case TranslationKey::IncreaseStartingWoodKey:
    case TranslationKey::IncreaseOfflineEarnings: return {30, 312, 1};  // island item titles
    case TranslationKey::NoThanksKey: return {56, 520, 1};              // the small refusal under a reward button
    case TranslationKey::FREEKey: return {44, 320, 1};                  // shop price label
    case TranslationKey::PlayKey: return {76, 560, 1};
    case TranslationKey::MaxKey: return {80, 400, 1};
    case TranslationKey::SteerHintKey:
    case TranslationKey::WalkHintKey: return {64, 900, 2};  // under the hand of the first-run hint
    case TranslationKey::NextBridgeKey: return {40, 150, 1};  // on the tab under the wood counter
    case TranslationKey::FailObstacleKey:
    case TranslationKey::FailTargetKey:
    case TranslationKey::FailBridgeKey: return {50, 960, 1};  // the one-line reason under "Failed!"
    case TranslationKey::SpendWoodKey: return {52, 900, 2};   // over the dimmed Next Level button
    case TranslationKey::ResumeKey:
    case TranslationKey::RestartLevelKey: return {64, 700, 1};  // pause panel buttons
    case TranslationKey::PausedKey: return {120, 900, 1};
    case TranslationKey::RestartConfirmKey: return {60, 900, 1};
    case TranslationKey::YesKey:
    case TranslationKey::NoKey: return {72, 300, 1};
    case TranslationKey::MusicKey:
    case TranslationKey::SoundKey:
    case TranslationKey::VibrationKey: return {64, 500, 1};  // beside a toggle
    case TranslationKey::SendFeedbackKey:
    case TranslationKey::ThanksKey: return {56, 700, 1};  // the thanks takes the feedback button's place
    case TranslationKey::FeedbackHintKey: return {56, 900, 1};
    case TranslationKey::FieldEmptyKey:
    case TranslationKey::SendFailedKey: return {52, 900, 2};
    case TranslationKey::OfflineEarnedKey: return {80, 900, 4};  // with the amount in place of {0}
    case TranslationKey::TurnToPortraitKey:
    case TranslationKey::TurnToLandscapeKey: return {70, 900, 4};
    case TranslationKey::BreakKey: return {100, 900, 1};
    case TranslationKey::RewardInKey: return {72, 900, 1};
    case TranslationKey::HillsKey:
    case TranslationKey::DesertKey:
    case TranslationKey::SnowKey:
    case TranslationKey::ForestKey: return {56, 500, 1};  // the biome on the menu
    default: return {72, 520, 1};                                       // other buttons
  }
}

}  // namespace

TEST(ShippedTables, BothLanguagesHaveANonEmptyTextForEveryKey) {
  for (const char* language : {"English", "Russian"}) {
    SCOPED_TRACE(language);
    LogCapture log;
    const auto table = LoadShipped(language);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    EXPECT_TRUE(table->MissingKeys().empty());
    EXPECT_EQ(table->DefaultTextTranslations.size(), static_cast<std::size_t>(TRANSLATION_KEY_COUNT));
    for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i) {
      const std::string* text = table->Find(static_cast<TranslationKey>(i));
      ASSERT_NE(text, nullptr) << EnumName(static_cast<TranslationKey>(i));
      EXPECT_FALSE(text->empty()) << EnumName(static_cast<TranslationKey>(i));
      EXPECT_TRUE(engine::ui::IsValidUtf8(*text));
      // Catches a table filed under the wrong language.
      EXPECT_EQ(HasCyrillic(*text), std::string(language) == "Russian") << *text;
    }
  }
}

TEST(ShippedTables, TheRussianFontHasEveryLetterOfTheRussianTexts) {
  const auto font = TranslationManager::LoadRussianFont();
  ASSERT_NE(font, nullptr) << TranslationManager::RUSSIAN_FONT_PATH << " (fonts-dejavu-core)";
  for (char32_t c = U'А'; c <= U'я'; ++c) EXPECT_TRUE(font->HasCharacter(c)) << static_cast<int>(c);
  EXPECT_TRUE(font->HasCharacter(U'ё'));
  const auto russian = LoadShipped("Russian");
  for (const auto& entry : russian->DefaultTextTranslations)
    for (char32_t c : engine::ui::DecodeUtf8(entry.Text)) EXPECT_TRUE(c == U' ' || font->HasCharacter(c)) << entry.Text;
}

TEST(ShippedTables, EveryTextFitsWhereItIsShown) {
  engine::Engine e;
  auto& rt = engine::ui::RectOf(e.CreateObject("measure"));
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.font = TranslationManager::LoadRussianFont();  // the one face of both languages
  text.horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
  for (const char* language : {"English", "Russian"}) {
    const auto table = LoadShipped(language);
    float widestShare = 0;
    std::string widest;
    for (int i = 0; i < TRANSLATION_KEY_COUNT; ++i) {
      const auto key = static_cast<TranslationKey>(i);
      const Slot slot = SlotOf(key);
      text.fontSize = slot.fontSize;
      text.text = *table->Find(key) + (key == TranslationKey::LevelKey ? " 44" : "");
      rt.SetSizeDelta({slot.width, 1000});
      const float width = text.preferredWidth();
      const float lineHeight = text.activeFont()->Atlas(slot.fontSize).lineHeight();
      const float height = text.preferredHeight();
      const int lines = static_cast<int>(height / lineHeight + 0.5f);
      EXPECT_LE(lines, slot.lines) << language << " " << EnumName(key) << ": \"" << text.text << "\" " << width
                                   << " px at " << slot.fontSize << " in " << slot.width;
      const float share = width / (slot.width * static_cast<float>(slot.lines));
      if (share > widestShare) {
        widestShare = share;
        widest = std::string(EnumName(key)) + " \"" + text.text + "\" " + std::to_string(width) + " px";
      }
    }
    std::printf("%s widest for its box: %s, %.0f%% of the box\n", language, widest.c_str(), 100 * widestShare);
  }
}
