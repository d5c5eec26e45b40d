/*
 * Checks the on-screen stick and the text input field by sending pointer and text input through
 * the event system, or by calling the control directly where a test needs to bypass it. Stick
 * values are collected through its callback and compared with the knob's position; field edits are
 * collected through listeners and compared with the text and its label. Pointer positions are
 * screen pixels while control sizes are canvas units, so the two agree only at scale 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using engine::ui::EventSystem;
using engine::ui::OnScreenStick;

namespace {

class Controls : public uitest::UiTest {
 protected:
  // The engine belongs to the base fixture and is therefore ready before this initializer adds the
  // system to it.
  Controls() : events(engine.AddSystem<EventSystem>(engine)) {}
  // Read from the engine at each call, so it has to be asked again after the screen size changes.
  glm::vec2 Centre() const {
    return {static_cast<float>(engine.screen.width) / 2, static_cast<float>(engine.screen.height) / 2};
  }
  EventSystem& events;
};

// A stick knob of range 100 in the middle of the screen, reporting every value it sends.
class Stick : public Controls {
 protected:
  Stick() {
    auto& base = Element("base", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto& knob = Element("knob", &base.gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80});
    // The image gives the knob something for pointers to hit.
    knob.gameObject().AddComponent<engine::ui::Image>();
    stick = &knob.gameObject().AddComponent<OnScreenStick>();
    stick->movementRange = 100;
    // Values are kept in order; the tests read the last one as the current state.
    stick->sendValue = [this](glm::vec2 v) { sent.push_back(v); };
    knobRect = &knob;
  }
  OnScreenStick* stick;
  engine::ui::RectTransform* knobRect;
  std::vector<glm::vec2> sent;
};

void ExpectVec(glm::vec2 a, glm::vec2 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace

TEST_F(Stick, DragWithinTheRangeGivesItsFractionAndBeyondItClampsToOne) {
  const glm::vec2 c = Centre();
  events.PointerDown(c, 0);
  events.PointerMove(c + glm::vec2(50, 0), 0);  // half the range
  ASSERT_FALSE(sent.empty());
  ExpectVec(sent.back(), {0.5f, 0});
  ExpectVec(knobRect->anchoredPosition(), {50, 0});

  events.PointerMove(c + glm::vec2(300, 0), 0);
  // 300 units are three times the range: the value stops at 1 and the knob at 100.
  ExpectVec(sent.back(), {1, 0});
  ExpectVec(knobRect->anchoredPosition(), {100, 0});

  // The offset is 500 long, so clamping keeps its direction: -300 / 500 = -0.6 and -400 / 500 =
  // -0.8.
  events.PointerMove(c + glm::vec2(-300, -400), 0);  // far out on a 3-4-5 diagonal
  ExpectVec(sent.back(), {-0.6f, -0.8f});

  // Letting go returns both the value and the knob to the middle, however far out the finger is.
  events.PointerUp(c + glm::vec2(-300, -400), 0);
  ExpectVec(sent.back(), {0, 0});
  ExpectVec(stick->value(), {0, 0});
  ExpectVec(knobRect->anchoredPosition(), {0, 0});
}

TEST_F(Stick, TheRangeIsInCanvasUnitsSoASmallerScreenNeedsFewerPixels) {
  SetScreen(540, 960);  // scale 0.5
  const glm::vec2 c = Centre();
  events.PointerDown(c, 1);
  // At scale 0.5, 25 pixels become 25 / 0.5 = 50 units, and 50 / 100 gives 0.5.
  events.PointerMove(c + glm::vec2(0, 25), 1);  // 25 pixels = 50 canvas units
  ExpectVec(sent.back(), {0, 0.5f});
}

TEST_F(Stick, ADragWithoutAPressCountsFromTheParentsOrigin) {
  // A floating stick moves its base under the finger and hands the stick only the drags.
  auto* base = knobRect->parentRectTransform();
  // The base is moved off the centre, so a drag measured from the screen's middle would give a
  // different value.
  base->SetAnchoredPosition({-200, 300});
  const glm::vec2 press = Centre() + glm::vec2(-200, 300);
  engine::ui::PointerEventData drag;
  drag.position = press + glm::vec2(0, -50);
  // Called directly, with no OnPointerDown before it: the stick has no press position to measure
  // from and uses its parent's origin. 50 below that is -0.5.
  stick->OnDrag(drag);
  ExpectVec(sent.back(), {0, -0.5f});
  stick->OnPointerUp(drag);
  ExpectVec(sent.back(), {0, 0});
}

TEST_F(Controls, InputFieldTakesTypingWhileFocusedWithinItsLimit) {
  auto& box = Element("field", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 80});
  box.gameObject().AddComponent<engine::ui::Image>();
  auto& field = box.gameObject().AddComponent<engine::ui::InputField>();
  auto& label = engine::ui::CreateUiObject(box.gameObject(), "text").gameObject().AddComponent<engine::ui::Text>();
  auto& hint = engine::ui::CreateUiObject(box.gameObject(), "hint").gameObject().AddComponent<engine::ui::Text>();
  // The texts lie inside the field, so they are taken out of hit testing and the press lands on
  // the field's own image.
  label.raycastTarget = hint.raycastTarget = false;
  field.textComponent = &label;
  field.placeholder = &hint;
  // The limit counts letters, not bytes: the Cyrillic letters below take two bytes each in UTF-8.
  field.characterLimit = 5;
  std::vector<std::string> changes, ends;
  field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  events.TextInput("ignored");  // nothing selected yet
  EXPECT_EQ(field.text(), "");

  // A press and release on the field selects it, and from then on the event system sends typed
  // text there.
  events.PointerDown(Centre());
  events.PointerUp(Centre());
  ASSERT_TRUE(field.isFocused());
  events.TextInput("Hi ");
  EXPECT_FALSE(hint.enabled());
  // "Hi " already holds three of the five letters, so the first two are kept and the rest cut off.
  events.TextInput("мир!");  // only two of these fit
  EXPECT_EQ(field.text(), "Hi ми");
  events.Backspace();  // one letter, two bytes
  EXPECT_EQ(field.text(), "Hi м");
  // Four letters are in the field, so there is still room for one: these are refused for what they
  // are, not for the limit.
  events.TextInput("\xff\n\t");  // malformed bytes and control characters are dropped
  EXPECT_EQ(field.text(), "Hi м");
  // Dropped input makes no entry here, so a change is reported only when the text really differs.
  EXPECT_EQ(changes, (std::vector<std::string>{"Hi ", "Hi ми", "Hi м"}));
  EXPECT_EQ(label.text, "Hi м");

  // A press elsewhere ends the edit.
  events.PointerDown({5, 5});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Hi м"}));
  // Once focus is gone, appending has no effect.
  field.AppendText("x");
  EXPECT_EQ(field.text(), "Hi м");
}

TEST_F(Controls, InputFieldShowsTypedMarkupAsTyped) {
  auto& box = Element("field", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 80});
  auto& field = box.gameObject().AddComponent<engine::ui::InputField>();
  auto& label = engine::ui::CreateUiObject(box.gameObject(), "text").gameObject().AddComponent<engine::ui::Text>();
  label.rectTransform().SetSizeDelta({400, 80});
  field.textComponent = &label;
  // Focus is given without a pointer, so this field needs no image. The event system must learn of
  // it too, as it routes the typing.
  field.ActivateInputField();
  EXPECT_EQ(events.selected(), &box.gameObject());
  field.AppendText("<color=#FF0000>x");
  // The string has 16 characters and must give 16 glyphs. Read as markup, the tag would vanish and
  // leave the x alone.
  EXPECT_EQ(label.layout().glyphs.size(), std::string("<color=#FF0000>x").size());
  // Submitting gives up the focus and clears the event system's selection with it.
  field.Submit();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(events.selected(), nullptr);
}
