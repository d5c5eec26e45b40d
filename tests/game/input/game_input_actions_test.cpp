/*
 * Checks the game's set of input actions in two ways. The shape tests inspect a freshly built set:
 * its names, kinds, schemes, and how it is built from its description. The fixture tests queue
 * device events, step a frame so the input system handles them, then compare the values read or
 * the journal of performed and canceled events. Nothing queued is expected to show before that
 * step. Some tests add a second set, a binding mask or disposal to check which events still get
 * through.
 */
#include "game/input/game_input_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"

namespace {

using engine::input::InputActionPhase;
using engine::input::InputActionType;
using engine::input::TouchPhase;
using Strings = std::vector<std::string>;

class GameInputActionsTest : public testing::Test {
 protected:
  GameInputActionsTest() : input(engine.AddSystem<engine::input::InputSystem>()), runner(engine) {
    // The step after enabling gives the actions one update at rest, before a test attaches
    // listeners or queues input.
    actions.Enable();
    runner.Step();
  }
  // Both listeners append to the same journal, so entries from different actions keep the order in
  // which they fired. The tag is captured by value because the listeners outlive this call.
  void Journal(engine::input::InputAction& a, const std::string& tag) {
    a.performed.AddListener([this, tag](auto&) { journal.push_back(tag + ".performed"); });
    a.canceled.AddListener([this, tag](auto&) { journal.push_back(tag + ".canceled"); });
  }
  // Handing the journal over also empties it, so each check sees only what happened since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the actions whose listeners write to it
  engine::Engine engine;
  engine::input::InputSystem& input;
  engine::HeadlessRunner runner;
  // Declared last so that it is destroyed first, while the engine and its input system still
  // exist.
  GameInputActions actions;
};

TEST(GameInputActionsShape, HoldsTheTwoMapsAndNineteenActionsWithTheirKindsAndSchemes) {
  engine::Engine engine;
  GameInputActions a;
  EXPECT_EQ(a.asset()->name(), "MyInputAction");
  struct Expected {
    const char* name;
    InputActionType type;
    const char* value;
    bool initial;
  };
  // The rows follow the set's iteration order: nine Player actions, then ten UI actions. Order has
  // to identify them because Click appears twice, at index 4 as a plain button and at index 13 as
  // a pass-through.
  const Expected expected[] = {
      {"Move", InputActionType::Value, "Vector2", true},
      {"Look", InputActionType::Value, "Vector2", true},
      {"Fire", InputActionType::Button, "Button", false},
      {"Escape", InputActionType::Button, "Button", false},
      {"Click", InputActionType::Button, "Button", false},
      {"Scroll", InputActionType::Value, "Axis", true},
      {"ClickPosition", InputActionType::Value, "Vector2", true},
      {"MouseMoving", InputActionType::Value, "Vector2", true},
      {"Screenshot", InputActionType::Button, "Button", false},
      {"Navigate", InputActionType::PassThrough, "Vector2", false},
      {"Submit", InputActionType::Button, "Button", false},
      {"Cancel", InputActionType::Button, "Button", false},
      {"Point", InputActionType::PassThrough, "Vector2", true},
      {"Click", InputActionType::PassThrough, "Button", true},
      {"ScrollWheel", InputActionType::PassThrough, "Vector2", false},
      {"MiddleClick", InputActionType::PassThrough, "Button", false},
      {"RightClick", InputActionType::PassThrough, "Button", false},
      {"TrackedDevicePosition", InputActionType::PassThrough, "Vector3", false},
      {"TrackedDeviceOrientation", InputActionType::PassThrough, "Quaternion", false},
  };
  std::vector<engine::input::InputAction*> all(a.begin(), a.end());
  // Stops the test on a wrong count, since the loop below indexes the 19-row table by the same
  // number.
  ASSERT_EQ(all.size(), 19u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(all[i]->name(), expected[i].name);
    EXPECT_EQ(all[i]->type(), expected[i].type);
    EXPECT_EQ(all[i]->expectedControlType(), expected[i].value);
    EXPECT_EQ(all[i]->initialStateCheck(), expected[i].initial);
    EXPECT_FALSE(all[i]->enabled());  // built disabled
    EXPECT_EQ(all[i]->actionMap(), i < 9 ? a.m_Player : a.m_UI);
  }
  EXPECT_EQ(a.m_UI_TrackedDeviceOrientation.get(), all[18]);
  EXPECT_EQ(&a.Player().Screenshot(), a.m_Player_Screenshot.get());
  EXPECT_EQ(a.Player().Get()->name(), "Player");

  // A scheme's index stays -1 until its accessor is first called, which looks it up and keeps the
  // result. Touch goes from -1 to 2 here, while Joystick is still -1 further down because nothing
  // has asked for it yet.
  EXPECT_EQ(a.m_TouchSchemeIndex, -1);
  EXPECT_EQ(a.TouchScheme().name, "Touch");
  EXPECT_EQ(a.m_TouchSchemeIndex, 2);
  EXPECT_EQ(a.KeyboardMouseScheme().devices.size(), 2u);
  EXPECT_EQ(a.XRScheme().devices.at(0).path, "<XRController>");
  EXPECT_EQ(a.m_JoystickSchemeIndex, -1);
  EXPECT_EQ(a.JoystickScheme().bindingGroup, "Joystick");
  EXPECT_EQ(a.GamepadScheme().name, "Gamepad");
}

// The usual constructor copies a parse kept from the first one; the copy must match a parse.
TEST(GameInputActionsShape, TheKeptDescriptionGivesWhatAParseOfItGives) {
  engine::Engine engine;
  GameInputActions copied;
  GameInputActions parsed(GameInputActions::Description());
  // Flattens each binding to a line of text holding its map, action, path, groups, composite mode
  // and parts. Comparing the two lists then checks content and order together, and a failure
  // prints the lines that differ.
  auto bindingsOf = [](const GameInputActions& a) {
    Strings out;
    for (const auto* action : a)
      for (const auto& b : action->bindings()) {
        std::string line = action->actionMap()->name() + "/" + action->name() + " " + b.path + " [" + b.groups + "] " +
                           (b.isComposite ? "composite " + std::to_string(static_cast<int>(b.mode)) : "");
        for (const auto& [part, paths] : b.parts)
          for (const auto& path : paths) line += " " + part + "=" + path;
        out.push_back(line);
      }
    return out;
  };
  EXPECT_EQ(bindingsOf(copied), bindingsOf(parsed));
  // Two empty lists would also be equal, so this makes sure that bindings were really compared.
  EXPECT_FALSE(bindingsOf(copied).empty());
  ASSERT_EQ(copied.controlSchemes().size(), parsed.controlSchemes().size());
  for (std::size_t i = 0; i < copied.controlSchemes().size(); ++i) {
    EXPECT_EQ(copied.controlSchemes()[i].name, parsed.controlSchemes()[i].name);
    EXPECT_EQ(copied.controlSchemes()[i].bindingGroup, parsed.controlSchemes()[i].bindingGroup);
    EXPECT_EQ(copied.controlSchemes()[i].devices.size(), parsed.controlSchemes()[i].devices.size());
  }
  // The temporary set lives until the comparison is over, so equal addresses could only mean a
  // shared action. Sharing would let one set's Enable or Disable act on the other.
  EXPECT_NE(copied.m_Player_Move.get(), GameInputActions().m_Player_Move.get()) << "two sets share an action";
}

TEST(GameInputActionsShape, ADescriptionMissingAnActionStopsConstruction) {
  engine::Engine engine;
  // The search includes the quotes, so only the whole string matches, and 12 is its length: ten
  // letters and two quotes. The replacement does not contain the searched text, so resuming at the
  // same position still ends.
  std::string text = GameInputActions::Description();
  // Renamed everywhere, so the description itself stays well formed.
  for (auto at = text.find("\"Screenshot\""); at != std::string::npos; at = text.find("\"Screenshot\"", at))
    text.replace(at, 12, "\"Snapshot\"");
  engine::LogCapture log;
  // The missing action must fail at construction and not leave a null member to be met later. The
  // log has to name the action, so the cause can be found.
  EXPECT_THROW(GameInputActions{text}, std::out_of_range);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Screenshot"));
}

TEST_F(GameInputActionsTest, OnATouchscreenPressAndLiftAreClickPerformedAndCanceled) {
  Journal(actions.Player().Click(), "Click");
  input.QueueTouch(4, TouchPhase::Began, {120, 300});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Click.performed"}));
  EXPECT_EQ(actions.Player().ClickPosition().ReadValue<glm::vec2>(), glm::vec2(120, 300));
  // Moving a held finger changes the position only. The journal is not read until after the lift,
  // so its single canceled entry also shows that the move caused no second press.
  input.QueueTouch(4, TouchPhase::Moved, {150, 310});
  runner.Step();
  EXPECT_EQ(actions.Player().ClickPosition().ReadValue<glm::vec2>(), glm::vec2(150, 310));
  input.QueueTouch(4, TouchPhase::Ended, {150, 310});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Click.canceled"}));
}

TEST_F(GameInputActionsTest, WithAMouseTheLeftButtonClicksAndThePointerPositions) {
  Journal(actions.Player().Click(), "Click");
  input.QueueMousePosition({40, 50});
  runner.Step();
  EXPECT_EQ(actions.Player().ClickPosition().ReadValue<glm::vec2>(), glm::vec2(40, 50));
  input.QueueMouseButton(engine::input::MouseButton::Left, true);
  // The right button goes down in the same frame and is never released. One performed and one
  // canceled entry show that Click follows the left button alone.
  input.QueueMouseButton(engine::input::MouseButton::Right, true);  // not a click
  runner.Step();
  input.QueueMouseButton(engine::input::MouseButton::Left, false);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Click.performed", "Click.canceled"}));
}

// Digital means that a key gives a full step of 1 along its axis, with nothing in between.
TEST_F(GameInputActionsTest, MoveReadsTheFourKeyCompositeDigitally) {
  const struct {
    const char* key;
    glm::vec2 move;
  } cases[] = {{"w", {0, 1}},  {"upArrow", {0, 1}},    {"a", {-1, 0}}, {"leftArrow", {-1, 0}},
               {"s", {0, -1}}, {"downArrow", {0, -1}}, {"d", {1, 0}},  {"rightArrow", {1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    input.QueueKey(c.key, true);
    runner.Step();
    EXPECT_EQ(actions.Player().Move().ReadValue<glm::vec2>(), c.move);
    // Each key is released before the next case. If w stayed down, the later a would give a
    // diagonal and s would cancel out to zero.
    input.QueueKey(c.key, false);
    runner.Step();
    EXPECT_EQ(actions.Player().Move().ReadValue<glm::vec2>(), glm::vec2(0.0f));
  }
}

// Each binding belongs to its scheme: with the binding mask on that scheme the control drives
// the action, with the mask on any other scheme it does not.
TEST_F(GameInputActionsTest, EachBindingActsOnlyWithinItsScheme) {
  struct Case {
    const char* action;
    const char* control;
    const char* scheme;
  };
  // Each of the 23 rows runs under all five schemes, which makes 115 combinations: 23 where the
  // action must respond and 92 where it must stay silent.
  const Case cases[] = {
      {"Player/Fire", "<Gamepad>/rightTrigger", "Gamepad"},
      {"Player/Fire", "<Mouse>/leftButton", "Keyboard&Mouse"},
      {"Player/Fire", "<Joystick>/trigger", "Joystick"},
      {"Player/Fire", "<XRController>/primaryButton", "XR"},
      {"Player/Escape", "<Keyboard>/escape", "Keyboard&Mouse"},
      {"Player/Click", "<Mouse>/leftButton", "Keyboard&Mouse"},
      {"Player/Click", "<Touchscreen>/primaryTouch/press", "Touch"},
      {"Player/Move", "<Gamepad>/leftStick", "Gamepad"},
      {"Player/Move", "<Joystick>/stick", "Joystick"},
      {"Player/Move", "<XRController>/primary2DAxis", "XR"},
      {"Player/Look", "<Gamepad>/rightStick", "Gamepad"},
      {"Player/Look", "<Joystick>/hat", "Joystick"},
      {"Player/Scroll", "<Mouse>/scroll", "Keyboard&Mouse"},
      {"UI/Navigate", "<Gamepad>/dpad", "Gamepad"},
      {"UI/Navigate", "<Gamepad>/rightStick", "Gamepad"},
      {"UI/Navigate", "<Joystick>/stick", "Joystick"},
      {"UI/Point", "<Pen>/position", "Keyboard&Mouse"},
      {"UI/Click", "<Pen>/tip", "Keyboard&Mouse"},
      {"UI/Click", "<XRController>/trigger", "XR"},
      {"UI/MiddleClick", "<Mouse>/middleButton", "Keyboard&Mouse"},
      {"UI/RightClick", "<Mouse>/rightButton", "Keyboard&Mouse"},
      {"UI/ScrollWheel", "<Mouse>/scroll", "Keyboard&Mouse"},
      {"UI/TrackedDevicePosition", "<XRController>/devicePosition", "XR"},
  };
  const char* const schemes[] = {"Keyboard&Mouse", "Gamepad", "Touch", "Joystick", "XR"};
  for (const Case& c : cases) {
    // The map is part of the lookup name because both maps have an action called Click.
    auto action = actions.FindAction(c.action, true);
    for (const char* scheme : schemes) {
      SCOPED_TRACE(std::string(c.action) + " " + c.control + " under " + scheme);
      // The mask is set and given a frame before the listener is attached, so a reaction to the
      // mask change itself is not counted.
      actions.SetBindingMask(std::string(scheme));
      runner.Step();
      int performed = 0;
      const int id = action->performed.AddListener([&](auto&) { ++performed; });
      // The sum is (1, 1, 0, 1), so one value has both x and y away from zero and can drive
      // buttons, sticks and positions alike. The assertion matters because a control that could
      // not be queued would look just like one that the mask silences.
      ASSERT_TRUE(input.QueueControl(c.control, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) + glm::vec4(1, 0, 0, 0)));
      runner.Step();
      // Any number of events above zero counts as a response, since value and pass-through actions
      // may perform more than once for one change.
      EXPECT_EQ(performed > 0, std::string(scheme) == c.scheme);
      // Back to rest, so that the same value queued under the next scheme is a change again.
      input.QueueControl(c.control, glm::vec4(0.0f));
      runner.Step();
      // The listener refers to this round's local counter, so it must be gone before the round
      // ends.
      action->performed.RemoveListener(id);
    }
  }
  actions.SetBindingMask(std::nullopt);
}

TEST_F(GameInputActionsTest, ATouchTapFiresAndSpaceTakesAScreenshotUnderAnyScheme) {
  Journal(*actions.m_Player_Fire, "Fire");
  Journal(actions.Player().Screenshot(), "Screenshot");
  input.QueueTouch(1, TouchPhase::Began, {10, 10});
  runner.Step();
  input.QueueTouch(1, TouchPhase::Ended, {10, 10});
  runner.Step();
  // Space is still held when the journal is read, so the screenshot has a performed entry and no
  // canceled one.
  input.QueueKey("space", true);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Fire.performed", "Fire.canceled", "Screenshot.performed"}));
}

TEST_F(GameInputActionsTest, TwoInstancesReactIndependently) {
  GameInputActions other;
  other.Enable();
  Journal(actions.Player().Click(), "character");
  Journal(other.Player().Click(), "world");
  // Disabled before the press, so the second set misses it although its listener stays attached.
  other.Disable();
  input.QueuePointerDown({5, 5});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"character.performed"}));
  // Enabled again while the pointer is still down. The press it missed is not reported late, and
  // the lift gives it no canceled entry, since it never performed.
  other.Enable();
  // The lift and the new press are queued for the same frame, and both must be handled, in order.
  // The first set reports both, the second only the new press.
  input.QueuePointerUp({5, 5});
  input.QueuePointerDown({6, 6});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"character.canceled", "character.performed", "world.performed"}));
}

TEST_F(GameInputActionsTest, DisposeSilencesTheSetForGood) {
  Journal(actions.Player().Click(), "Click");
  // Keeps a handle to one action past the disposal, to check that it cannot be revived on its own.
  auto click = actions.m_Player_Click;
  actions.Dispose();
  EXPECT_EQ(actions.asset(), nullptr);
  EXPECT_EQ(actions.begin(), actions.end());
  // Starts capturing after the disposal, so the single warning expected below comes from the two
  // Enable calls together.
  engine::LogCapture log;
  actions.Enable();
  click->Enable();
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
  input.QueuePointerDown({5, 5});
  runner.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(click->enabled());
}

}  // namespace
