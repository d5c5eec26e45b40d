/*
 * Writes to the engine log and checks what OnScreenLog appends to a text component. Logged
 * messages arrive through the log itself, while the static Log calls add lines directly, and both
 * end up as colour-tagged markup in the same text. The fixture puts the component and its text on
 * one object, so destroying that object removes the source and the target together.
 */
#include "game/remote/on_screen_log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace {

struct DebugLogTest : testing::Test {
  engine::Engine e;
  engine::HeadlessRunner run{e};
  engine::ui::Text* screen = nullptr;
  OnScreenLog* debugLog = nullptr;

  DebugLogTest() {
    // The echo switch is static and outlives the fixture, so the destructor turns it on again for
    // the tests that follow.
    engine::Log::SetEcho(false);
    e.Instantiate([&] {
      auto& root = e.CreateObject("DebugLog");
      screen = &root.AddComponent<engine::ui::Text>();
      debugLog = &root.AddComponent<OnScreenLog>();
      debugLog->uiText = screen;
    });
  }
  ~DebugLogTest() override { engine::Log::SetEcho(true); }
};

TEST_F(DebugLogTest, EveryLogTypeIsMirroredInItsColourWithoutTheStackTrace) {
  const struct {
    engine::LogType type;
    const char* entry;
  } cases[] = {
      {engine::LogType::Warning, "<color=#FFFFFF>Log Type: Warning, Message: x</color>\n\n"},
      {engine::LogType::Log, "<color=#FFFFFF>Log Type: Log, Message: x</color>\n\n"},
      {engine::LogType::Assert, "<color=#FFFFFF>Log Type: Assert, Message: x</color>\n\n"},
      {engine::LogType::Error, "<color=#FF0000>Log Type: Error, Message: x</color>\n\n"},
      {engine::LogType::Exception, "<color=#FF0000>Log Type: Exception, Message: x</color>\n\n"},
  };
  // Grows with each case, because a new entry is appended after the earlier ones and does not
  // replace them.
  std::string expected;
  for (const auto& c : cases) {
    engine::Log::Write(c.type, "x", "at Island.cpp:12");
    expected += c.entry;
    EXPECT_EQ(screen->text, expected) << engine::LogTypeName(c.type);
  }
}

TEST_F(DebugLogTest, MessagesMarkedCryptedInTextOrStackTraceStayOffTheScreen) {
  // The mark is found in the message here and in the stack trace on the next line. The match is
  // case-sensitive, so the lower-case word further down is shown.
  engine::Log::Write(engine::LogType::Log, "Crypted save written");
  engine::Log::Write(engine::LogType::Error, "save failed", "SaveCrypted()");
  EXPECT_EQ(screen->text, "");
  engine::Log::Write(engine::LogType::Log, "crypted is not the mark");
  EXPECT_EQ(screen->text, "<color=#FFFFFF>Log Type: Log, Message: crypted is not the mark</color>\n\n");
}

TEST_F(DebugLogTest, TheStaticLinesAreOrangeOrTheGivenColourAndTheTextReadsThemAsMarkup) {
  OnScreenLog::Log("a");
  OnScreenLog::Log("a", glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
  OnScreenLog::Log("b", glm::vec4(0.999f, -0.2f, 2.0f, 0.0f));
  // Without a colour the tag has six digits, with one it has eight, alpha last. Channels are
  // clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.999 gives
  // 254.7 and so FE, -0.2 gives 00 and 2.0 gives FF.
  EXPECT_EQ(screen->text, "<color=#FF7300>a</color>\n\n<color=#FF7F00FF>a</color>\n\n<color=#FE00FF00>b</color>\n\n");
  // The on-screen text shows the lines without their tags, in their colours.
  const auto shown = engine::ui::ParseRichText(screen->text, true);
  // Three lines of one letter and two line breaks each make nine characters, so the letters stand
  // at indexes 0, 3 and 6.
  ASSERT_EQ(shown.size(), 9u);
  const glm::vec4 colours[] = {
      {1.0f, 0x73 / 255.0f, 0.0f, 1.0f}, {1.0f, 0x7F / 255.0f, 0.0f, 1.0f}, {0xFE / 255.0f, 0.0f, 1.0f, 0.0f}};
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(shown[line * 3].ch, line < 2 ? U'a' : U'b');
    EXPECT_TRUE(shown[line * 3].hasColor);
    EXPECT_EQ(shown[line * 3].color, colours[line]) << line;
  }
}

TEST_F(DebugLogTest, ADisabledOrDestroyedLogStopsMirroringAndTheStaticLinesLoseTheirTarget) {
  debugLog->SetEnabled(false);
  engine::Log::Info("while off");
  debugLog->SetEnabled(true);
  engine::Log::Info("on again");
  EXPECT_EQ(screen->text, "<color=#FFFFFF>Log Type: Log, Message: on again</color>\n\n");

  engine::Destroy(&debugLog->gameObject());
  // The step lets the destruction take effect before the next message is logged.
  run.Step();
  engine::Log::Info("after the log is gone");
  OnScreenLog::Log("nowhere");  // must neither crash nor write anywhere
  EXPECT_FALSE(OnScreenLog::uiStaticText);
}

}  // namespace
