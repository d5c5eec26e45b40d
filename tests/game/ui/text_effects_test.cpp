/*
 * Runs timed label and panel effects frame by frame in a headless scene and checks what is shown
 * at which moment. TextEffects gives the fixtures a way to make labels, a real-time clock, and
 * Watch, which samples a label after each step and passes its timed changes to ExpectSequence. The
 * fixtures derived from it each build one effect and wire its references. Several tests change
 * timeScale so that game time and real time drift apart, which reveals the clock a wait runs on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/credits_controller.h"
#include "game/ui/loading_text.h"
#include "game/ui/text_countdown.h"
#include "game/ui/text_disappear.h"
#include "game/ui/text_modifier.h"
#include "game/widgets/alpha_group_fade_out.h"
#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

// One step of the runner. Tests stop a frame or two short of a deadline, or run slightly past it,
// because an effect can only change when a frame runs.
constexpr double kFrame = 1.0 / 60.0;

class TextEffects : public WidgetScene {
 protected:
  engine::ui::Text& TextObject(const std::string& name) {
    return Element(name, {0, 0}, {400, 100}).AddComponent<engine::ui::Text>();
  }
  // Real time and not game time, so that Watch also comes to an end when timeScale is 0.
  double Now() const { return engine.time.realtimeSinceStartup; }

  // Steps frames for `seconds` and notes each text the label shows, with the real time it first showed.
  std::vector<std::pair<std::string, double>> Watch(const engine::ui::Text& label, double seconds) {
    // The text already showing is entered with the time of this call, so the first gap is measured
    // from here and not from when that text was set.
    std::vector<std::pair<std::string, double>> seen{{label.text, Now()}};
    const double end = Now() + seconds;
    // The small margin keeps rounding in the summed frame times from adding one more step.
    while (Now() < end - 1e-9) {
      runner.Step();
      if (label.text != seen.back().first) seen.emplace_back(label.text, Now());
    }
    return seen;
  }
  // The texts of Watch, and whether each change came within a frame of `period` seconds after the last.
  static void ExpectSequence(const std::vector<std::pair<std::string, double>>& seen,
                             const std::vector<std::string>& texts, double period) {
    // ASSERT leaves the helper on a mismatch, so the loop below never indexes past the end of the
    // shorter list.
    ASSERT_EQ(seen.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(seen[i].first, texts[i]) << "step " << i;
      if (i > 0) {
        EXPECT_NEAR(seen[i].second - seen[i - 1].second, period, kFrame + 1e-6) << "step " << i;
      }
    }
  }
};

// ---- TextCountdown ----

class Countdown : public TextEffects {
 protected:
  Countdown() {
    auto& text = TextObject("Countdown");
    countdown = &text.gameObject().AddComponent<TextCountdown>();
    countdown->secText = &text;
    // Starts hidden, so a test can see that StartCountdown is what shows the object.
    text.gameObject().SetActive(false);
  }
  TextCountdown* countdown;
  std::vector<std::string> ends;  // the text shown when each end action ran
  void AddEnd(const std::string& tag) {
    // Records the label at the moment the action runs: an entry a:0 proves that the end came after
    // the zero was written and not before it.
    countdown->SetEventAtEnd([this, tag] { ends.push_back(tag + ":" + countdown->secText->text); });
  }
};

TEST_F(Countdown, CountsRealSecondsDownToZeroThenCallsTheEndOnceAndHides) {
  engine.time.timeScale = 0.0f;  // a paused game still counts
  AddEnd("a");
  AddEnd("b");
  countdown->StartCountdown(3);
  EXPECT_TRUE(countdown->gameObject().activeSelf());
  // The changes fall at 1, 2 and 3 s; the remaining half second would expose a further change or a
  // second run of the end actions.
  const auto seen = Watch(*countdown->secText, 3.5);
  ExpectSequence(seen, {"3", "2", "1", "0"}, 1.0);
  EXPECT_EQ(ends, (std::vector<std::string>{"a:0", "b:0"}));
  EXPECT_FALSE(countdown->gameObject().activeSelf());
  // The actions are dropped once they have run, so the next countdown does not repeat them.
  EXPECT_EQ(countdown->onCountdownEnd.listenerCount(), 0);
}

TEST_F(Countdown, ZeroEndsWithinTheCall) {
  AddEnd("a");
  countdown->StartCountdown(0);
  // No frame runs between the start and these checks, so neither the action nor the hiding may be
  // left to a later step.
  EXPECT_EQ(ends, std::vector<std::string>{"a:0"});
  EXPECT_FALSE(countdown->gameObject().activeSelf());
}

TEST_F(Countdown, StopHidesWithoutTheEndAndTheNextStartBeginsWithNoActions) {
  AddEnd("old");
  countdown->StartCountdown(3);
  runner.RunSeconds(1.5);
  countdown->StopCountdown();
  EXPECT_FALSE(countdown->gameObject().activeSelf());
  // Together with the 1.5 s before the stop this goes well past the third second, when the stopped
  // countdown would have ended.
  runner.RunSeconds(3.0);
  EXPECT_TRUE(ends.empty());

  // The old action was added before the stop and never ran; the list checked below shows that it
  // does not come back with this start.
  AddEnd("new");
  countdown->StartCountdown(1);
  runner.RunSeconds(1.5);
  EXPECT_EQ(ends, std::vector<std::string>{"new:0"});
}

TEST_F(Countdown, StartingAgainReplacesTheRunningCountdown) {
  countdown->StartCountdown(3);
  runner.RunSeconds(0.5);
  // The first countdown would take its next step 0.5 s from here and the new one takes its own
  // after 1 s, so the 1.1 s below covers both moments.
  countdown->StartCountdown(3);
  // Two countdowns at once would have taken two steps by now.
  runner.RunSeconds(1.1);
  EXPECT_EQ(countdown->secText->text, "2");
}

// ---- TextDisappear ----

class Disappear : public TextEffects {
 protected:
  Disappear() {
    auto& text = TextObject("Fading");
    fade = &text.gameObject().AddComponent<TextDisappear>();
    fade->text = &text;
  }
  float Alpha() const { return fade->text->color.a; }
  TextDisappear* fade;
};

TEST_F(Disappear, HoldsForTheScaledWaitThenTakesAShareOfTheAlphaLeftEachFrame) {
  engine.time.timeScale = 0.5f;  // the wait is in game time: 1 s of it takes 2 s
  // Begins nearly transparent, so the full alpha expected below must come from SetText.
  fade->text->color.a = 0.2f;
  fade->SetText("Hi", 1.0f, 3.0f);
  EXPECT_EQ(fade->text->text, "Hi");
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // Two frames short of the 2 s of real time that the wait lasts at half speed.
  runner.RunSeconds(2.0 - 2 * kFrame);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  // Run to the first frame that fades, then 20 more.
  ASSERT_TRUE(runner.RunUntil([&] { return Alpha() < 1.0f; }, 5));
  // Speed × frame time × time scale: 3 × 1/60 × 0.5 = 0.025, the part of the remaining alpha that
  // is lost in each frame.
  const float share = 3.0f * static_cast<float>(kFrame) * 0.5f;
  EXPECT_NEAR(Alpha(), 1.0f - share, 1e-5f);
  runner.RunFrames(20);
  // The first fading frame and the 20 after it make 21 factors of 0.975, about 0.588. A fade that
  // took a fixed amount each frame would be at 0.475 instead.
  EXPECT_NEAR(Alpha(), std::pow(1.0f - share, 21.0f), 1e-4f);
}

TEST_F(Disappear, ASpeedOfAFrameOrMoreVanishesOnTheFirstFrame) {
  // 60 × 1/60 = 1, so the share taken on the first frame is the whole alpha; the wait of 0 lets
  // that frame fade at once.
  fade->SetText("Gone", 0.0f, 60.0f);
  runner.Step();
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(Disappear, SettingTextAgainRestartsFromFullAlphaAndTheWait) {
  fade->SetText("One", 0.2f, 2.0f);
  runner.RunSeconds(0.6);
  // Makes sure a fade is really under way before the restart. After 0.2 s of wait about 24 frames
  // have each taken 1/30 of what was left, which gives roughly 0.44.
  ASSERT_LT(Alpha(), 0.9f);
  std::string second = "Two";
  fade->SetText(second, 0.5f, 2.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  runner.RunSeconds(0.45);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);  // the first fade would still be running
  // Now 0.65 s after the second text, past its wait of 0.5 s.
  runner.RunSeconds(0.2);
  EXPECT_LT(Alpha(), 1.0f);
}

// ---- AlphaGroupFadeOut ----

class GroupFade : public TextEffects {
 protected:
  GroupFade() {
    auto& text = TextObject("Message");
    auto& object = text.gameObject();
    panel = &object.AddComponent<AlphaGroupFadeOut>();
    panel->txt = &text;
    panel->group = &object.AddComponent<engine::ui::CanvasGroup>();
    // Starts hidden, so SetText has to show the panel itself.
    object.SetActive(false);
  }
  float GroupAlpha() const { return panel->group->alpha; }
  bool Shown() const { return panel->gameObject().activeSelf(); }
  AlphaGroupFadeOut* panel;
};

TEST_F(GroupFade, HoldsHalfASecondThenFadesInStepsOfEightyMillisecondsAndHides) {
  panel->SetText("No connection");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(panel->txt->text, "No connection");
  EXPECT_FLOAT_EQ(GroupAlpha(), 1.0f);
  runner.RunSeconds(0.5 - kFrame);
  EXPECT_FLOAT_EQ(GroupAlpha(), 1.0f);

  // Each step takes 4 × the frame time; steps come at the first frame after 0.08 s of real time.
  std::vector<double> steps;
  float last = GroupAlpha();
  const double fadeStart = Now();
  // The 3 s limit ends the loop if the panel never hides; sixteen steps of about five frames each
  // need only some 1.3 s.
  while (Shown() && Now() < fadeStart + 3.0) {
    runner.Step();
    if (GroupAlpha() < last) {
      EXPECT_NEAR(last - GroupAlpha(), 4.0 * kFrame, 1e-5);
      steps.push_back(Now());
    }
    last = GroupAlpha();
  }
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GroupAlpha(), 0.0f);
  EXPECT_EQ(panel->alpha, 0.0f);
  // 1 / (4/60) = 15 steps, one more if rounding leaves a sliver of alpha; a last step below 0 is then
  // raised to 0.
  EXPECT_GE(steps.size(), 15u);
  EXPECT_LE(steps.size(), 16u);
  // 0.08 s is 4.8 frames and a step can only fall on a frame, hence the tolerance of one frame.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 0.08, kFrame + 1e-6);
  // fadeStart lies one frame before the hold ends, so the first step is due one frame later, give
  // or take another.
  EXPECT_NEAR(steps.front() - fadeStart, kFrame, kFrame);
}

TEST_F(GroupFade, ASecondTextWithinTheHoldKeepsThePanelFullForHalfASecondAfterIt) {
  engine.time.timeScale = 0.5f;  // the hold is real time
  panel->SetText("first");
  runner.RunSeconds(0.3);
  panel->SetText("second");
  // Ends about 0.78 s after the first text, whose own hold ran out at 0.5 s. A fade left over from
  // it would already have lowered the alpha.
  runner.RunSeconds(0.5 - kFrame);
  EXPECT_FLOAT_EQ(GroupAlpha(), 1.0f);
  EXPECT_EQ(panel->txt->text, "second");
  runner.RunSeconds(2 * kFrame);
  EXPECT_LT(GroupAlpha(), 1.0f);
}

TEST_F(GroupFade, HidingThePanelMidFadeClearsItsAlphaAndANewTextStartsOver) {
  panel->SetText("first");
  // The hold of 0.5 s and then 0.3 s of fading, enough for several steps.
  runner.RunSeconds(0.8);
  ASSERT_LT(GroupAlpha(), 1.0f);
  panel->gameObject().SetActive(false);
  EXPECT_EQ(GroupAlpha(), 0.0f);
  EXPECT_EQ(panel->alpha, 0.0f);
  panel->SetText("again");
  // Still inside the new hold, so alpha must be back at 1 with no step left over from the
  // interrupted fade.
  runner.RunSeconds(0.45);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(GroupAlpha(), 1.0f);
}

// ---- LoadingText ----

class Loading : public TextEffects {
 protected:
  // NewLabel may be called from the initialiser because the base fixture is already built by then
  // and the function reads no member of this class.
  Loading() : label(&NewLabel("Loading")) {}
  LoadingText& NewLabel(const std::string& name) {
    auto& text = TextObject(name);
    auto& dots = text.gameObject().AddComponent<LoadingText>();
    dots.text = &text;
    dots.loadingTexts = "Wait";
    return dots;
  }
  LoadingText* label;
};

TEST_F(Loading, FromTheSceneStartDotsCycleOneTwoThreeAtTheSpeedSet) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    // A fresh label for each speed, so that each sequence begins at its own start and not
    // somewhere in the cycle of the last one.
    LoadingText& dots = NewLabel("Label");
    dots.loadingSpeed = speed;
    runner.Step();  // its start
    // Half a second at speed 1 and a quarter at speed 2. Four periods and one spare frame are
    // enough for the five texts listed.
    const double period = 0.5 / speed;
    ExpectSequence(Watch(*dots.text, 4 * period + kFrame), {"Wait.", "Wait..", "Wait...", "Wait.", "Wait.."}, period);
  }
}

TEST_F(Loading, ANewLabelStartsWithoutDots) {
  // Stops between two changes, which fall every 0.5 s, so the new label must also restart the
  // timing for its first gap to be a full period.
  runner.RunSeconds(0.7);
  label->SetLoadingText("Saving");
  // The expected run is none, one, two, one, two, so it is not the cycle of one to three dots that
  // the scene start gives.
  ExpectSequence(Watch(*label->text, 2.0 + kFrame), {"Saving", "Saving.", "Saving..", "Saving.", "Saving.."}, 0.5);
}

TEST_F(Loading, AnErrorFreezesTheLabel) {
  runner.RunSeconds(0.3);
  label->SetErrorText("No network");
  // Long enough for four more changes at the normal pace, had the dots kept running.
  runner.RunSeconds(2.0);
  EXPECT_EQ(label->text->text, "No network");
}

// ---- CreditsController ----

constexpr const char* kCreditsPanel = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"}],
  "states": [
    {"name": "Closed", "length": 1, "loop": true, "transitions": [{"to": "Opened", "conditions": [{"parameter": "Open"}]}]},
    {"name": "Opened", "length": 1, "loop": true, "transitions": [{"to": "Closed", "conditions": [{"parameter": "Close"}]}]}
  ]
})";

class Credits : public TextEffects {
 protected:
  Credits() {
    auto& panel = Element("Credits", {0, 0}, {1080, 1920});
    auto& content = engine::ui::CreateUiObject(panel, "Content");
    content.SetAnchoredPosition(kStart);
    credits = &panel.AddComponent<CreditsController>();
    credits->anim = &panel.AddComponent<engine::anim::Animator>(Controller(kCreditsPanel));
    credits->contentRT = &content;
    runner.Step();  // the scene start notes where the content starts
  }
  glm::vec2 Content() const { return credits->contentRT->anchoredPosition(); }
  // The controller is in the dispatcher's list only while it scrolls, so its presence there tells
  // the scrolling apart from the wait.
  bool Scrolling() const { return updates->updatables.IndexOf(credits) >= 0; }

  static constexpr glm::vec2 kStart{0, -400};
  CreditsController* credits;
};

TEST_F(Credits, OpensThenScrollsThirtyUnitsASecondAfterTheScaledWaitAndCloseReturnsTheContent) {
  engine.time.timeScale = 2.0f;  // the 1.5 s wait is game time
  credits->OpenCreditsButton();
  runner.Step();
  EXPECT_TRUE(credits->anim->IsInState("Opened"));
  // At double speed 1.5 s of game time pass in 0.75 s. With the step above this ends one frame
  // before the scrolling is due, and the two frames further down carry it one frame past.
  runner.RunSeconds(0.75 - 2 * kFrame);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(Content(), kStart);
  runner.RunSeconds(2 * kFrame);
  ASSERT_TRUE(Scrolling());
  // Measured from here, since the content may already have moved in the frame that began the
  // scrolling.
  const glm::vec2 before = Content();
  runner.RunSeconds(0.5);  // one second of game time
  EXPECT_NEAR(Content().y - before.y, 30.0f, 0.1f);
  EXPECT_EQ(Content().x, kStart.x);

  credits->CloseCreditsButton();
  EXPECT_FALSE(Scrolling());
  // Checked before any step: closing stops the scrolling and resets the content within the call,
  // while the animator needs the next frame to change state.
  EXPECT_EQ(Content(), kStart);
  runner.Step();
  EXPECT_TRUE(credits->anim->IsInState("Closed"));
}

TEST_F(Credits, ClosingWhileOpeningNeverScrollsAndReopeningWaitsAfreshFromTheStart) {
  credits->OpenCreditsButton();
  runner.RunSeconds(1.0);
  credits->CloseCreditsButton();
  // Passes the 1.5 s mark of the first opening, where a wait that was not cancelled would start
  // the scrolling.
  runner.RunSeconds(1.0);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(Content(), kStart);

  credits->OpenCreditsButton();
  runner.RunSeconds(1.5 - 2 * kFrame);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(Content(), kStart);
  runner.RunSeconds(3 * kFrame);
  EXPECT_TRUE(Scrolling());
}

TEST_F(Credits, OpeningTwiceWaitsFromTheSecondPress) {
  credits->OpenCreditsButton();
  runner.RunSeconds(1.0);
  credits->OpenCreditsButton();
  // 2 s after the first press but only 1 s after the second: scrolling now would mean that the
  // first wait was still alive.
  runner.RunSeconds(1.0);
  EXPECT_FALSE(Scrolling());
  runner.RunSeconds(0.5 + kFrame);
  EXPECT_TRUE(Scrolling());
}

// ---- TextModifier ----

TEST_F(TextEffects, TextModifierRemovesItselfAndLeavesItsObject) {
  auto& text = TextObject("Marked");
  text.gameObject().AddComponent<TextModifier>();
  // One frame is enough for the component to go; the text beside it has to survive, since the
  // object itself is not destroyed.
  runner.Step();
  EXPECT_EQ(text.gameObject().GetComponent<TextModifier>(), nullptr);
  EXPECT_NE(text.gameObject().GetComponent<engine::ui::Text>(), nullptr);
}

}  // namespace
}  // namespace widgettest
