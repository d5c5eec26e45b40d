/*
 * Checks a stopwatch that writes its elapsed time as minutes and seconds into a text and can be
 * paused. The tests start, pause and resume it, step frames and compare the text with elapsedTime.
 */
#include "game/motion/stopwatch.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/game/motion/motion_fixture.h"

namespace {

struct TimerTest : MotionTest {
  engine::ui::Text* text = nullptr;
  Stopwatch* timer = nullptr;
  void SetUp() override {
    MotionTest::SetUp();
    run.SetFrameSeconds(0.25f);
    auto& o = e.CreateObject("Stopwatch");
    text = &o.AddComponent<engine::ui::Text>();
    timer = &o.AddComponent<Stopwatch>();
    timer->timerText = text;
    // Half a second passes before any start, so counting from the engine's zero would show.
    run.RunFrames(2);
  }
};

}  // namespace

TEST_F(TimerTest, ShowsWholeMinutesAndSecondsOfTheClock) {
  timer->StartMe();
  run.RunSeconds(30.0);
  EXPECT_EQ(text->text, "00:30");
  run.RunSeconds(29.75);
  EXPECT_EQ(text->text, "00:59");
  run.SetFrameSeconds(0.15f);
  run.Step();  // 59.9 s: whole seconds, never rounded up
  EXPECT_EQ(timer->elapsedTime, 59.9f);
  EXPECT_EQ(text->text, "00:59");
  run.SetFrameSeconds(0.1f);
  run.Step();  // 60 s
  EXPECT_EQ(timer->elapsedTime, 60.0f);
  EXPECT_EQ(text->text, "01:00");
}

TEST_F(TimerTest, FormatKeepsTwoDigitsAndLetsMinutesGrow) {
  EXPECT_EQ(Stopwatch::Format(0.0f), "00:00");
  EXPECT_EQ(Stopwatch::Format(7.9f), "00:07");
  EXPECT_EQ(Stopwatch::Format(90.0f), "01:30");
  // Just below 60: rounding to whole seconds would give a full minute.
  EXPECT_EQ(Stopwatch::Format(59.999996f), "00:59");
  // Minutes do not wrap into hours: 7500 / 60 = 125.
  EXPECT_EQ(Stopwatch::Format(7500.0f), "125:00");
}

TEST_F(TimerTest, PauseFreezesAndResumeSkipsThePausedTime) {
  timer->StartMe();
  run.RunSeconds(30.0);
  timer->PauseTimer();
  run.RunSeconds(10.0);
  EXPECT_EQ(text->text, "00:30");
  EXPECT_EQ(timer->elapsedTime, 30.0f);
  timer->ResumeTimer();
  run.Step();
  EXPECT_EQ(text->text, "00:30");
  run.RunSeconds(5.0);
  // 30 + 0.25 + 5 = 35.25 s; with the pause counted it would be 45.25 s.
  EXPECT_EQ(text->text, "00:35");
}

TEST_F(TimerTest, ElapsedSecondsAndMinutesKeepTheirFraction) {
  timer->StartMe();
  run.RunSeconds(90.5);
  // Seconds are those within the current minute, 90.5 - 60, while minutes cover the whole time.
  EXPECT_EQ(timer->GetElapsedSeconds(), 30.5f);
  EXPECT_NEAR(timer->GetElapsedMinutes(), 90.5f / 60.0f, 1e-6f);
  // Fixes the result to a product with 1/60 as a float; a division could differ in the last bit.
  EXPECT_EQ(timer->GetElapsedMinutes(), 90.5f * 0.016666668f);
  EXPECT_EQ(text->text, "01:30");
}
