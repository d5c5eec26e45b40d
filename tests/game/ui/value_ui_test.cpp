/*
 * Checks a counter widget that writes a number and makes its icon pop, a jump to 1.2 times its
 * size that shrinks back to 1. UpdateValue sets the text and starts the pop, SetText leaves the
 * pop alone, and the shrinking runs only while the widget is in the update dispatcher's list. The
 * expected icon scale comes from one formula over the frames since the pop began.
 */
#include "game/widgets/value_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

class ValueUITest : public WidgetScene {
 protected:
  ValueUI& MakeWidget() {
    auto& root = Element("Counter", {100, 100}, {300, 80});
    icon = &Element("Icon", {0, 0}, {80, 80}, &root);
    label = &Element("Label", {90, 0}, {200, 80}, &root).AddComponent<engine::ui::Text>();
    auto& widget = root.AddComponent<ValueUI>();
    widget.iconT = icon;
    widget.valueText = label;
    return widget;
  }
  float IconScale() const { return icon->transform().localScale().x; }
  bool Registered(ValueUI& w) const { return updates->updatables.IndexOf(&w) >= 0; }
  // Past the widget's own first pop, which every widget plays when it registers.
  ValueUI& SettledWidget() {
    ValueUI& w = MakeWidget();
    // Covers the tenth of a second that registering may take, about 6 frames, and the 14 frames of
    // the first pop.
    runner.RunFrames(30);
    EXPECT_TRUE(Registered(w));
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    return w;
  }

  engine::GameObject* icon = nullptr;
  engine::ui::Text* label = nullptr;
};

// Frame k after the pop began: counter = k / 60 × 4.5, scale = 1.2 − 0.2 × min(counter, 1).
float ExpectedScale(int frame) { return 1.2f - 0.2f * std::fmin(frame / 60.0f * 4.5f, 1.0f); }

TEST_F(ValueUITest, APopStartsAtOnePointTwoAndShrinksLinearlyBackToOneWithinFourteenFrames) {
  ValueUI& w = SettledWidget();
  w.UpdateValue(12);
  EXPECT_EQ(label->text, "12");
  EXPECT_FLOAT_EQ(IconScale(), 1.2f);
  EXPECT_FLOAT_EQ(icon->transform().localScale().z, 1.2f);
  // 1/4.5 s is 13.3 frames at 60 fps: still above 1 after 13, at rest after 14.
  for (int frame = 1; frame <= 14; ++frame) {
    runner.Step();
    // Frame 1 gives 1.2 − 0.2 × 0.075 = 1.185 and frame 13 gives 1.005; at frame 14 the counter is
    // 1.05, capped to 1, and the scale is 1.
    EXPECT_NEAR(IconScale(), ExpectedScale(frame), 1e-5f) << "frame " << frame;
  }
  runner.RunFrames(10);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  EXPECT_TRUE(Registered(w));  // it stays registered for the next pop
  // At rest it writes nothing: a scale set from outside stays.
  icon->transform().SetLocalScale(glm::vec3(0.5f));
  runner.RunFrames(3);
  EXPECT_FLOAT_EQ(IconScale(), 0.5f);
  // The icon stands at 0.5 here, but the scale is worked out from the counter and not from the
  // current size, so the first frame still gives 1.185.
  w.UpdateValue(13);
  runner.Step();
  EXPECT_NEAR(IconScale(), ExpectedScale(1), 1e-5f);
}

TEST_F(ValueUITest, SetTextChangesOnlyTheTextAndLetsARunningPopFinish) {
  ValueUI& w = SettledWidget();
  w.SetText(5);
  EXPECT_EQ(label->text, "5");
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);

  w.UpdateValue(40);
  // The pop goes on across both SetText calls: 1.14 after 4 frames and 1.095 after 7.
  runner.RunFrames(4);
  w.SetText(7);
  w.SetText("7 / 20");
  EXPECT_EQ(label->text, "7 / 20");
  EXPECT_NEAR(IconScale(), ExpectedScale(4), 1e-5f);
  runner.RunFrames(3);
  EXPECT_NEAR(IconScale(), ExpectedScale(7), 1e-5f);
}

TEST_F(ValueUITest, NumbersArePlainDecimalIntegers) {
  ValueUI& w = SettledWidget();
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {-15, "-15"}, {1000, "1000"}, {1234567, "1234567"}, {2147483647, "2147483647"}};
  // The last value is the largest a 32-bit int can hold. The numbers carry no separators and no
  // sign but the minus.
  for (const auto& [amount, shown] : cases) {
    w.UpdateValue(amount);
    EXPECT_EQ(label->text, shown);
    w.SetText(amount);
    EXPECT_EQ(label->text, shown);
  }
}

TEST_F(ValueUITest, AWidgetMadeBeforeTheDispatcherRegistersWithinATenthOfASecondOfItAndPopsOnce) {
  // Takes away the dispatcher the scene came with; the step lets this happen, so the widget is
  // made while there is none.
  engine::Destroy(&updates->gameObject());
  runner.Step();
  ASSERT_FALSE(UpdateManager::Instance);
  ValueUI& w = MakeWidget();
  runner.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);  // nobody drives it yet

  auto& later = engine.CreateObject("LaterUpdateManager").AddComponent<UpdateManager>();
  later.ManagedAwake();
  // Registered looks in the dispatcher behind this pointer, so it has to follow the new one.
  updates = &later;
  const double appeared = engine.time.time;
  ASSERT_TRUE(runner.RunUntil([&] { return Registered(w); }, 60));
  // A tenth of a second for the widget to notice the dispatcher, plus one frame because it can
  // only do so when a frame runs.
  EXPECT_LE(engine.time.time - appeared, 0.1 + 1.0 / 60 + 1e-6);
  // counter is 0 from creation: its first update is the first frame of a pop.
  runner.Step();
  EXPECT_NEAR(IconScale(), ExpectedScale(1), 1e-5f);
  runner.RunFrames(13);
  EXPECT_FLOAT_EQ(IconScale(), 1.0f);
  // A single entry: the retries while no dispatcher existed did not add up to several
  // registrations.
  EXPECT_EQ(updates->len, 1);
}

TEST_F(ValueUITest, StopUpdatingLeavesTheDispatcherAndFreezesTheIconWhereItIs) {
  ValueUI& w = SettledWidget();
  w.UpdateValue(3);
  runner.RunFrames(5);
  w.StopUpdating();
  EXPECT_FALSE(Registered(w));
  runner.RunFrames(20);
  // Five frames in, the scale is 1.2 − 0.2 × 0.375 = 1.125. The 20 frames since would have
  // finished the pop had the widget still been driven.
  EXPECT_NEAR(IconScale(), ExpectedScale(5), 1e-5f);
}

}  // namespace
}  // namespace widgettest
