/*
 * Checks how button, value and pass-through actions turn queued device changes into started,
 * performed and canceled callbacks and into values that can be read back. Most tests share a
 * fixture that watches and enables a whole set, then queue changes, step the runner and compare
 * the journal. Changes wait for the step and are then handled one by one in queue order, so
 * several in one frame still give separate callbacks. Further tests cover masks, disabling,
 * callbacks that throw or destroy the set, refused descriptions and an engine with no input
 * system.
 */
#include <cmath>

#include "engine/core/log.h"
#include "input_fixture.h"

namespace inputtest {
namespace {

using Strings = std::vector<std::string>;

// The tests lean on two details: Move and Fire ask for an initial state check while Click and
// Trigger do not, and Point, Fire and Trigger have bindings without a group, so a binding mask
// drops them.
constexpr const char* kSet = R"({"name": "Test", "maps": [{"name": "Play",
  "actions": [
    {"name": "Click", "type": "Button"},
    {"name": "Move", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true},
    {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2"},
    {"name": "Fire", "type": "Button", "initialStateCheck": true},
    {"name": "Trigger", "type": "Button"}],
  "bindings": [
    {"action": "Click", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse"},
    {"action": "Click", "path": "<Touchscreen>/primaryTouch/press", "groups": "Touch"},
    {"action": "Move", "path": "<Gamepad>/leftStick", "groups": "Gamepad"},
    {"action": "Move", "composite": "2DVector", "groups": "Keyboard&Mouse",
     "parts": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
               "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}},
    {"action": "Point", "path": "<Mouse>/position"},
    {"action": "Fire", "path": "<Keyboard>/space"},
    {"action": "Trigger", "path": "<Gamepad>/rightTrigger"}]}],
  "controlSchemes": [{"name": "Keyboard&Mouse", "devices": [{"path": "<Keyboard>"}, {"path": "<Mouse>"}]},
                     {"name": "Touch", "devices": [{"path": "<Touchscreen>"}]},
                     {"name": "Gamepad", "devices": [{"path": "<Gamepad>"}]}]})";

class ActionTest : public InputFixture {
 protected:
  void SetUp() override {
    set = Asset(kSet);
    // Listeners go on before the set is enabled so that no callback is missed; the Take at the end
    // throws away whatever the first step wrote, and each test begins with an empty journal.
    for (auto& a : set->AllActions()) Watch(*a);
    set->Enable();
    runner.Step();
    Take();
  }
  InputAction& Get(const char* name) { return *set->FindAction(name, true); }
  std::unique_ptr<InputActionAsset> set;
};

TEST_F(ActionTest, APressAndReleaseInOneFrameStillReportPerformedThenCanceled) {
  input.QueuePointerDown({10, 20});
  input.QueuePointerUp({10, 20});
  EXPECT_TRUE(journal.empty());  // nothing before the input phase
  // The down event carries a button and a position, so Click reports first and Point after it. The
  // up event repeats the same position, so it only cancels Click.
  runner.Step();
  // Each event is handed to the actions in the order they were enabled.
  EXPECT_EQ(Take(),
            (Strings{"Click.started(1,0)", "Click.performed(1,0)", "Point.performed(10,20)", "Click.canceled(0,0)"}));
  EXPECT_FALSE(Get("Click").IsPressed());
}

TEST_F(ActionTest, KeyCompositeIsDigitalAndNormalised) {
  struct Case {
    Strings keys;
    float x, y;
  };
  // Opposite keys cancel out, and two keys for the same direction count once, giving 1 and not 2.
  // A diagonal such as s with d is (1,-1) scaled to length 1, hence 0.7071.
  const Case cases[] = {{{"w"}, 0, 1},
                        {{"upArrow"}, 0, 1},
                        {{"a"}, -1, 0},
                        {{"leftArrow"}, -1, 0},
                        {{"s", "d"}, 0.7071f, -0.7071f},
                        {{"w", "s"}, 0, 0},
                        {{"w", "upArrow"}, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys[0]);
    for (auto& k : c.keys) input.QueueKey(k, true);
    runner.Step();
    const glm::vec2 v = Get("Move").ReadValue<glm::vec2>();
    EXPECT_NEAR(v.x, c.x, 1e-4f);
    EXPECT_NEAR(v.y, c.y, 1e-4f);
    // The cases share one fixture and key state persists, so a key left down would leak into the
    // next case.
    for (auto& k : c.keys) input.QueueKey(k, false);
    runner.Step();
    EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f));
  }
}

TEST_F(ActionTest, ValueReportsEachChangeAndCancelsAtRest) {
  // All four changes land in one step and none is merged: w gives (0,1), w with d gives
  // (0.707,0.707), d alone gives (1,0), and the last release cancels.
  input.QueueKey("w", true);
  input.QueueKey("d", true);
  input.QueueKey("w", false);
  input.QueueKey("d", false);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Move.started(0,1)", "Move.performed(0,1)", "Move.performed(0.707,0.707)",
                             "Move.performed(1,0)", "Move.canceled(0,0)"}));
  // The stronger of two bound controls wins.
  input.QueueGamepadStick(true, {0.0f, -0.3f});
  input.QueueKey("a", true);
  runner.Step();
  // The key's length of 1 beats the stick's 0.3 and replaces it; adding them would have left a y
  // of -0.3.
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(-1.0f, 0.0f));
}

TEST_F(ActionTest, TheBindingMaskKeepsOnlyTheSchemesBindings) {
  ASSERT_EQ(set->FindControlSchemeIndex("Touch"), 1);
  // The JSON names no group for the scheme, so its own name serves as the group, and that is the
  // string the mask is matched against.
  EXPECT_EQ(set->controlSchemes()[0].bindingGroup, "Keyboard&Mouse");
  set->SetBindingMask(std::string("Touch"));
  input.QueuePointerDown({5, 5});
  input.QueueKey("w", true);
  input.QueueKey("space", true);  // a binding of no scheme is masked out too
  runner.Step();
  EXPECT_TRUE(Take().empty());
  // The mouse button is still held, but its binding is masked, so Click is at rest and the touch
  // counts as a new press.
  input.QueueTouch(1, TouchPhase::Began, {30, 40});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Click.started(1,0)", "Click.performed(1,0)"}));
  set->SetBindingMask(std::nullopt);  // back to every binding: the held keys are seen
  runner.Step();
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f, 1.0f));
}

TEST_F(ActionTest, DisabledActionsAreSilentAndAHeldOneIsCanceledOnce) {
  input.QueueKey("w", true);
  runner.Step();
  Take();
  // The cancel comes from within Disable itself, without waiting for a step, and the value drops
  // to zero at once.
  Get("Move").Disable();
  EXPECT_EQ(Take(), (Strings{"Move.canceled(0,0)"}));
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f));
  EXPECT_EQ(Get("Move").phase(), InputActionPhase::Disabled);
  // Devices keep tracking keys while the action is off: w goes up and d goes down, so enabling it
  // again starts at (1,0) and not at the old (0,1).
  input.QueueKey("w", false);
  input.QueueKey("d", true);
  runner.RunFrames(3);
  EXPECT_TRUE(Take().empty());
  Get("Move").Enable();  // checks its initial state at the next input phase
  EXPECT_TRUE(Take().empty());
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Move.started(1,0)", "Move.performed(1,0)"}));
}

TEST_F(ActionTest, AButtonHeldWhenEnabledWaitsForANewPressUnlessItChecksItsInitialState) {
  // The set must be off before the controls go down, so that both are already held at the moment
  // it is enabled.
  set->Disable();
  Take();
  input.QueueKey("space", true);
  input.QueueGamepadButton("rightTrigger", true);
  runner.Step();
  set->Enable();
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Fire.started(1,0)", "Fire.performed(1,0)"}));  // Fire checks, Trigger does not
  // Trigger ignored the held control, so it has to see a release before the next press can start
  // it.
  input.QueueGamepadButton("rightTrigger", false);
  input.QueueGamepadButton("rightTrigger", true);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Trigger.started(1,0)", "Trigger.performed(1,0)"}));
}

TEST_F(ActionTest, AnAnalogButtonPressesAtHalfAndReleasesBelowThreeEighths) {
  // Traced in order: 0.3 is too weak, 0.5 presses, 0.4 still holds because it is above 0.375, 0.37
  // releases, and 0.6 presses again. The gap between the two limits keeps a value hovering around
  // 0.5 from flickering. The canceled callback carries the 0.37, not zero.
  for (float v : {0.3f, 0.5f, 0.4f, 0.37f, 0.6f}) input.QueueControl("<Gamepad>/rightTrigger", Scalar(v));
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Trigger.started(0.5,0)", "Trigger.performed(0.5,0)", "Trigger.canceled(0.37,0)",
                             "Trigger.started(0.6,0)", "Trigger.performed(0.6,0)"}));
}

TEST_F(ActionTest, PassThroughReportsEveryChangeIncludingRest) {
  input.QueueMousePosition({3, 4});
  input.QueueMousePosition({3, 4});  // no change: nothing
  // Returning to (0,0) would cancel a Value action such as Move; a pass-through action reports it
  // as one more performed.
  input.QueueMousePosition({0, 0});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Point.performed(3,4)", "Point.performed(0,0)"}));
}

TEST_F(ActionTest, TheOnScreenStickFlowsThroughTheBindings) {
  input.SetControlValue("<Gamepad>/leftStick", {0.25f, -0.5f});
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f));  // applied in the next input phase
  runner.Step();
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.25f, -0.5f));
  // The stick is still deflected, but its binding belongs to the Gamepad group, so Move comes to
  // rest at the next step.
  set->SetBindingMask(std::string("Keyboard&Mouse"));
  runner.Step();
  EXPECT_EQ(Get("Move").ReadValue<glm::vec2>(), glm::vec2(0.0f));
  engine::LogCapture log;
  // An unknown control is reported by the call itself, with its path, and not in a later step.
  input.SetControlValue("<Gamepad>/nose", {1, 1});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "<Gamepad>/nose"));
}

TEST_F(ActionTest, ACallbackMayDisposeTheWholeSet) {
  // This runs while Click is still being notified, so resetting the set destroys the very action
  // that is calling. The system must not touch the set's actions after the callback returns.
  Get("Click").performed.AddListener([this](const CallbackContext&) { set.reset(); });
  input.QueuePointerDown({1, 1});
  input.QueuePointerUp({1, 1});
  // Fire would answer this key if the set were still alive, so its absence from the journal shows
  // that later events are dropped too.
  input.QueueKey("space", true);
  runner.Step();
  EXPECT_FALSE(set);
  // A disposed set is silent at once: no canceled for the held click, nothing for the rest of the event.
  EXPECT_EQ(Take(), (Strings{"Click.started(1,0)", "Click.performed(1,0)"}));
  // One more frame with the set gone exercises any reference the system might have kept to it.
  runner.Step();
}

TEST_F(ActionTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  Get("Fire").performed.AddListener([](const CallbackContext&) { throw std::runtime_error("missing gun"); });
  engine::LogCapture log;
  input.QueueKey("space", true);
  input.QueueMousePosition({2, 2});
  runner.Step();
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "missing gun"));
  // The mouse move was queued after the key, so Point being the last entry shows that the
  // exception did not stop the rest of the step.
  EXPECT_EQ(Take().back(), "Point.performed(2,2)");
}

TEST_F(InputFixture, TwoSetsFromOneDescriptionAreIndependent) {
  auto a = Asset(kSet), b = Asset(kSet);
  a->Enable();
  b->Enable();
  Watch(*a->FindAction("Click"));
  // If the two sets shared any enabled state, this would silence the watched Click of a as well.
  b->FindAction("Click")->Disable();
  input.QueuePointerDown({1, 1});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Click.started(1,0)", "Click.performed(1,0)"}));
  EXPECT_TRUE(a->FindAction("Click")->IsPressed());
  EXPECT_FALSE(b->FindAction("Click")->IsPressed());
}

TEST(InputDescription, RefusesBadDescriptionsNamingTheField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // Each case pairs a description with the path of the field to blame. For a duplicate name the
  // blame falls on the second entry, as in actions[1].name.
  const Case cases[] = {
      {"{", "(root)"},
      {R"({"maps": [{"actions": []}]})", "maps[0].name"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Hold"}]}]})", "maps[0].actions[0].type"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Value", "expectedControlType": "Vec"}]}]})",
       "maps[0].actions[0].expectedControlType"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Button"}, {"name": "A", "type": "Button"}]}]})",
       "maps[0].actions[1].name"},
      {R"({"maps": [{"name": "P", "actions": [], "bindings": [{"action": "B", "path": "<Mouse>/position"}]}]})",
       "maps[0].bindings[0].action"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Button"}],
           "bindings": [{"action": "A", "path": "Mouse/position"}]}]})",
       "maps[0].bindings[0].path"},
      {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Value"}],
           "bindings": [{"action": "A", "composite": "2DVector", "parts": {"forward": ["<Keyboard>/w"]}}]}]})",
       "maps[0].bindings[0].parts.forward"},
      {R"({"controlSchemes": [{"name": "X"}, {"name": "X"}]})", "controlSchemes[1].name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The capture is made anew for each case, so the count of exactly one error is not swollen by
    // earlier ones.
    engine::LogCapture log;
    EXPECT_FALSE(InputActionAsset::FromJson(c.text, "Desc.json"));
    // This has to be an ASSERT: the failure message further down reads the first log entry, which
    // must exist.
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Desc.json"));
    EXPECT_TRUE(log.Contains(c.field)) << log.Entries()[0].message;
  }
}

TEST(InputWithoutSystem, AnActionEnabledWithNoInputSystemStaysAtRest) {
  // A bare engine with no InputSystem added, which is why this test does not use the fixture.
  // Enabling then only warns, and reading a value still works.
  engine::Engine engine;
  auto set = InputActionAsset::FromJson(kSet, "test");
  engine::LogCapture log;
  set->Enable();
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no input system"));
  EXPECT_EQ(set->FindAction("Move")->ReadValue<glm::vec2>(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace inputtest
