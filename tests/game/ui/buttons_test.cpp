/*
 * Presses two kinds of button and checks what one press causes: the listeners run, the click
 * animation is triggered and one click sound plays. The first fixture sends pointer events through
 * the scene's event system to a TapButton, while the second calls OnPointerDown on a WorldButton
 * directly, so no pointer position is involved there. Neither fixture sets up audio, so a test
 * that expects a sound calls AddAudioManager before its first press. The second fixture also
 * compares the look of a WorldButton in its disabled and enabled states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/ui/tap_button.h"
#include "game/ui/world_button.h"
#include "tests/game/ui/widget_scene.h"

namespace widgettest {
namespace {

// "Click" leads from Idle to a short Pressed state and back.
constexpr const char* kClickController = R"({
  "parameters": [{"name": "Click", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true, "transitions": [{"to": "Pressed", "conditions": [{"parameter": "Click"}]}]},
    {"name": "Pressed", "length": 0.1, "transitions": [{"to": "Idle", "exitTime": 1}]}
  ]
})";

class TapButtonTest : public WidgetScene {
 protected:
  // Both listeners write to the journal, so it shows how often they ran and in which order.
  // Without an animator the member stays null, and such a test must not read it.
  TapButton& MakeButton(bool withAnimator) {
    auto& object = Element("Play", {100, 100}, {200, 100});
    if (withAnimator) animator = &object.AddComponent<engine::anim::Animator>(Controller(kClickController));
    auto& button = object.AddComponent<TapButton>();
    button.onClickEvent.AddListener([this] { journal.push_back("first"); });
    button.onClickEvent.AddListener([this] { journal.push_back("second"); });
    return button;
  }
  // The button covers x 100 to 300 and y 100 to 200, so this point is inside it for the press and
  // the release alike.
  void Press() { events.PointerDown({150, 150}); }
  void Release() { events.PointerUp({150, 150}); }

  engine::anim::Animator* animator = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(TapButtonTest, ActsOnThePressNotTheReleaseWithActionsInOrderAnimationAndOneSound) {
  AddAudioManager();
  MakeButton(true);
  Press();
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  EXPECT_TRUE(animator->IsTriggerSet("Click"));
  EXPECT_EQ(ClickSounds(), 1u);
  Release();
  // A button that acted on the release as well would have four entries and two sounds by now.
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(ClickSounds(), 1u);
  // The trigger stays set until a frame runs; this step lets the animator use it up and enter
  // Pressed.
  runner.Step();
  EXPECT_EQ(animator->currentStateName(), "Pressed");

  Press();
  Release();
  // The journal is not cleared between presses: two presses with two listeners each make four
  // entries.
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_EQ(ClickSounds(), 2u);
  EXPECT_FLOAT_EQ(recording.VoicesOf("Click").back()->pitch, 1.0f);
}

TEST_F(TapButtonTest, ADisabledButtonIgnoresPressesUntilEnabled) {
  AddAudioManager();
  TapButton& button = MakeButton(true);
  button.Disable();
  EXPECT_FALSE(button.isEnable);
  Press();
  Release();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(animator->IsTriggerSet("Click"));
  EXPECT_EQ(ClickSounds(), 0u);

  // The journal is still empty at this point, so exactly two entries afterwards also show that the
  // press made while disabled was not kept for later.
  button.Enable();
  Press();
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  EXPECT_TRUE(animator->IsTriggerSet("Click"));
  EXPECT_EQ(ClickSounds(), 1u);
}

TEST_F(TapButtonTest, WithoutAnAnimatorItStillActsAndSounds) {
  AddAudioManager();
  MakeButton(false);
  Press();
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  EXPECT_EQ(ClickSounds(), 1u);
}

TEST_F(TapButtonTest, WithoutAnAudioManagerThePressStopsAtTheSoundWithALoggedError) {
  engine::LogCapture log;
  MakeButton(true);
  Press();
  // The listeners and the trigger come before the sound, so both have taken effect when the
  // missing manager raises its exception. The exception ends up in the log and does not reach the
  // test.
  EXPECT_EQ(journal, (Journal{"first", "second"}));
  EXPECT_TRUE(animator->IsTriggerSet("Click"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "AudioManager.Instance is missing"));
  Release();  // the event system goes on
}

class WorldButtonTest : public WidgetScene {
 protected:
  // The starting sprite and colour differ from both the enabled and the disabled ones, so an image
  // the button left alone can be told from one it changed. The blocker starts hidden for the same
  // reason.
  WorldButtonTest() {
    auto& object = engine.CreateObject("Sign");
    image = &object.AddComponent<engine::ui::Image>();
    image->sprite = startSprite;
    image->color = startColor;
    blocker = &object.CreateChild("Blocker");
    blocker->SetActive(false);
    button = &object.AddComponent<WorldButton>();
    button->enableSprite = Sprite("on");
    button->disableSprite = Sprite("off");
    button->enableColor = {0.2f, 1.0f, 0.2f, 1.0f};
    button->disableColor = {0.5f, 0.5f, 0.5f, 0.8f};
    button->disableObject = blocker;
  }
  static std::shared_ptr<engine::ui::Sprite> Sprite(const std::string& name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = name;
    return s;
  }

  std::shared_ptr<const engine::ui::Sprite> startSprite = Sprite("start");
  glm::vec4 startColor{0.9f, 0.8f, 0.7f, 1.0f};
  engine::ui::Image* image = nullptr;
  engine::GameObject* blocker = nullptr;
  WorldButton* button = nullptr;
};

TEST_F(WorldButtonTest, EachTypeShowsItsDisabledAndEnabledLook) {
  struct Look {
    std::string sprite;
    glm::vec4 color;
    bool blockerShown;
  };
  struct Case {
    WorldButtonOffStyle type;
    Look disabled, enabled;
  };
  const glm::vec4 grey{0.5f, 0.5f, 0.5f, 0.8f}, green{0.2f, 1.0f, 0.2f, 1.0f};
  // Each row changes one part of the look at most, and the other columns keep their starting
  // values. A style that touched a part belonging to another style would fail its row. With None
  // only isEnable changes.
  const Case cases[] = {
      {WorldButtonOffStyle::None, {"start", startColor, false}, {"start", startColor, false}},
      {WorldButtonOffStyle::Image, {"off", startColor, false}, {"on", startColor, false}},
      {WorldButtonOffStyle::Color, {"start", grey, false}, {"start", green, false}},
      {WorldButtonOffStyle::BlockObject, {"start", startColor, true}, {"start", startColor, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // One button serves all the rows, so the look is put back each time. Otherwise the "on" sprite
    // left by the Image row would still be there in the Color row, which expects "start".
    image->sprite = startSprite;
    image->color = startColor;
    blocker->SetActive(false);
    button->transType = c.type;
    EXPECT_EQ(button->TransType(), c.type);
    // Disabling comes first, so the enabled look has to be brought back by Enable and is not just
    // the starting state. In the Image row the sprite goes from "start" to "off" to "on".
    for (bool enable : {false, true}) {
      enable ? button->Enable() : button->Disable();
      const Look& want = enable ? c.enabled : c.disabled;
      EXPECT_EQ(button->isEnable, enable);
      EXPECT_EQ(image->sprite->name, want.sprite);
      EXPECT_EQ(image->color, want.color);
      EXPECT_EQ(blocker->activeSelf(), want.blockerShown);
    }
  }
}

TEST_F(WorldButtonTest, PressesActLikeTheScreenButtonAndAreIgnoredWhileDisabled) {
  AddAudioManager();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  button->OnPointerDown();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ClickSounds(), 1u);

  button->transType = WorldButtonOffStyle::BlockObject;
  button->Disable();
  // The direct call goes past anything the blocker could catch, so a count that stays at 1 shows
  // that the button itself refuses the press.
  button->OnPointerDown();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ClickSounds(), 1u);
  button->Enable();
  button->OnPointerDown();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(ClickSounds(), 2u);
}

}  // namespace
}  // namespace widgettest
