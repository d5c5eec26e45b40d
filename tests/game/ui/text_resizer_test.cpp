/*
 * Checks a component that sizes a label's rectangle to its text plus padding. MakeLabel builds a
 * parent, whose rectangle is resized, with a text child; the expected sizes come from the engine's
 * own text measure, so no font metrics are written into the tests. A subclass counts the fittings
 * to show that frames without a change do no work.
 */
#include "game/ui/text_resizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

// Passed as a box side it leaves that axis unbounded, so the text is measured without wrapping or
// without a limit on height.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts its fittings: each reads MinX once, and nothing else reads it.
class CountingResizer : public TextResizer {
 public:
  float MinX() const override {
    ++fittings;
    return TextResizer::MinX();
  }
  // Mutable because MinX is const and still has to count.
  mutable int fittings = 0;
};

class TextResizerTest : public WidgetScene {
 protected:
  CountingResizer& MakeLabel(const std::string& content, glm::vec2 size = {300, 100}) {
    auto& object = Element("Label", {0, 0}, size);
    rect = &engine::ui::RectOf(object);
    label = &Element("Text", {0, 0}, size, &object).AddComponent<engine::ui::Text>();
    label->fontSize = 40;
    label->text = content;
    auto& resizer = object.AddComponent<CountingResizer>();
    resizer.text = label;
    // Added once per axis as a total, not once per side: a text 100 wide gives a rectangle 120
    // wide.
    resizer.padding = {20, 10};
    return resizer;
  }
  // The engine's own measure of the text laid out within `box`.
  glm::vec2 Measured(glm::vec2 box) const { return label->GetPreferredSize(box); }
  glm::vec2 Size() const { return rect->rect().size(); }

  engine::ui::RectTransform* rect = nullptr;
  engine::ui::Text* label = nullptr;
};

const std::string kLong =
    "A sentence long enough to need more than one line when the widest a label may grow is a thousand "
    "pixels of forty pixel type";

TEST_F(TextResizerTest, BothAxesFitOneWordToItsSizePlusPadding) {
  auto& r = MakeLabel("Timber");
  EXPECT_EQ(r.controlAxes, TextResizer::Mode::Both);
  EXPECT_EQ(r.minSize, glm::vec2(0, 0));
  EXPECT_EQ(r.maxSize, glm::vec2(1000, kInf));
  runner.Step();
  const glm::vec2 word = Measured({kInf, kInf});
  ASSERT_GT(word.x, 40.0f);
  EXPECT_NEAR(Size().x, word.x + 20, 1e-3f);
  EXPECT_NEAR(Size().y, word.y + 10, 1e-3f);
}

TEST_F(TextResizerTest, ALongTextWrapsAtTheMaximumWidthAndGrowsInHeight) {
  MakeLabel(kLong);
  ASSERT_GT(Measured({kInf, kInf}).x, 1000.0f);
  runner.Step();
  const glm::vec2 wrapped = Measured({1000, kInf});
  const float oneLine = Measured({kInf, kInf}).y;
  // The maximum of 1000 limits the text alone; the padding of 20 comes on top.
  EXPECT_LE(Size().x, 1020.0f);
  EXPECT_NEAR(Size().x, wrapped.x + 20, 1e-3f);
  EXPECT_NEAR(Size().y, wrapped.y + 10, 1e-3f);
  EXPECT_GT(wrapped.y, 1.5f * oneLine);
}

TEST_F(TextResizerTest, VerticalOnlyKeepsTheWidthAndWrapsAtItLessPadding) {
  auto& r = MakeLabel(kLong, {400, 50});
  r.controlAxes = TextResizer::Mode::Vertical;
  runner.Step();
  EXPECT_FLOAT_EQ(Size().x, 400.0f);
  // The wrap width is the kept width less the padding, 400 − 20 = 380.
  EXPECT_NEAR(Size().y, Measured({380, kInf}).y + 10, 1e-3f);
  EXPECT_GT(Measured({380, kInf}).y, Measured({400 + 200, kInf}).y);  // the wrap width matters
}

TEST_F(TextResizerTest, HorizontalOnlyKeepsTheHeightAndMinimumSizeHoldsShortTexts) {
  auto& r = MakeLabel("a", {300, 77});
  r.controlAxes = TextResizer::Mode::Horizontal;
  r.minSize = {200, 500};  // the height is not controlled, so its minimum is not used
  runner.Step();
  // The minimum applies to the text before padding: the short text is raised to 200, and 20 is
  // added.
  EXPECT_FLOAT_EQ(Size().x, 220.0f);
  EXPECT_FLOAT_EQ(Size().y, 77.0f);
}

TEST_F(TextResizerTest, RefitsOnlyWhenTheTextOrTheSizeChangedOrAfterRefresh) {
  auto& r = MakeLabel("Wood");
  runner.Step();
  EXPECT_EQ(r.fittings, 1);
  runner.RunFrames(10);
  // The fitting changes the size itself, yet that change must not count as a reason to fit again.
  EXPECT_EQ(r.fittings, 1);
  const float before = Size().x;

  label->text = "Wood and money";
  runner.Step();
  EXPECT_EQ(r.fittings, 2);
  EXPECT_GT(Size().x, before);

  // The text stays the same here, so only a comparison with the size last set can notice the
  // change.
  rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, 50);  // someone else resized it
  runner.Step();
  EXPECT_EQ(r.fittings, 3);
  EXPECT_NEAR(Size().x, Measured({kInf, kInf}).x + 20, 1e-3f);

  r.Refresh();
  runner.RunFrames(3);
  // One request gives one fitting: the two frames after it add none.
  EXPECT_EQ(r.fittings, 4);
}

TEST_F(TextResizerTest, WithoutATextNothingHappens) {
  auto& r = MakeLabel("Wood", {123, 45});
  r.text = nullptr;
  runner.RunFrames(3);
  // Without a text the component returns before it reads its limits, and the rectangle keeps its
  // size.
  EXPECT_EQ(r.fittings, 0);
  EXPECT_EQ(Size(), glm::vec2(123, 45));
}

}  // namespace
}  // namespace widgettest
