/*
 * Drives touch, mouse, keyboard and gamepad changes through the input system and checks what the
 * bound actions report. The fixture loads one JSON set, enables it and runs a frame; a test then
 * queues device changes or feeds raw SDL events, steps the runner and compares the journal or the
 * actions' current values. The journal holds only actions passed to Watch, and Take empties it, so
 * a comparison covers just what happened since the previous Take.
 */
#include <SDL2/SDL.h>

#include "input_fixture.h"

namespace inputtest {
namespace {

using Strings = std::vector<std::string>;

// Where has two bindings, so touch and mouse can both drive it. AnyPress and Submit go the other
// way: one wildcard or usage path matches several controls.
constexpr const char* kPointers = R"({"maps": [{"name": "M", "actions": [
    {"name": "Press", "type": "Button"}, {"name": "Tap", "type": "Button"},
    {"name": "Where", "type": "Value", "expectedControlType": "Vector2"},
    {"name": "AnyPress", "type": "PassThrough", "expectedControlType": "Button"},
    {"name": "Motion", "type": "Value", "expectedControlType": "Vector2"},
    {"name": "Submit", "type": "Button"}, {"name": "Stick", "type": "Value", "expectedControlType": "Vector2"},
    {"name": "Jump", "type": "Button"}],
  "bindings": [{"action": "Press", "path": "<Touchscreen>/primaryTouch/press"},
               {"action": "Tap", "path": "<Touchscreen>/primaryTouch/tap"},
               {"action": "Where", "path": "<Touchscreen>/primaryTouch/position"},
               {"action": "Where", "path": "<Mouse>/position"},
               {"action": "AnyPress", "path": "<Touchscreen>/touch*/press"},
               {"action": "Motion", "path": "<Mouse>/delta"},
               {"action": "Submit", "path": "*/{Submit}"},
               {"action": "Stick", "path": "<Gamepad>/leftStick"},
               {"action": "Jump", "path": "<Keyboard>/space"}]}]})";

class DeviceTest : public InputFixture {
 protected:
  void SetUp() override {
    // The SDL test depends on this size: y is flipped against the 960 height, and a finger's 0..1
    // position is scaled by both sides.
    engine.screen.SetSize(540, 960);
    set = Asset(kPointers);
    set->Enable();
    runner.Step();
  }
  InputAction& Get(const char* name) { return *set->FindAction(name, true); }
  std::unique_ptr<InputActionAsset> set;
};

TEST_F(DeviceTest, ThePrimaryTouchIsTheFirstFingerAndAQuickLiftIsATap) {
  Watch(Get("Press"));
  Watch(Get("Tap"));
  input.QueueTouch(7, TouchPhase::Began, {100, 200});
  runner.Step();
  input.QueueTouch(8, TouchPhase::Began, {300, 400});  // a second finger is not the primary one
  input.QueueTouch(7, TouchPhase::Moved, {104, 203});
  runner.Step();
  // Finger 8 landed at (300,400) in the same step, yet the value follows finger 7.
  EXPECT_EQ(Get("Where").ReadValue<glm::vec2>(), glm::vec2(104, 203));
  EXPECT_EQ(input.pointerPosition(), glm::vec2(104, 203));
  input.QueueTouch(7, TouchPhase::Ended, {104, 203});  // 2 frames after it began: well within a tap
  runner.Step();
  // Tap stays silent while the finger is down and runs through all three callbacks on the lift,
  // after Press is canceled.
  EXPECT_EQ(Take(), (Strings{"Press.started(1,0)", "Press.performed(1,0)", "Press.canceled(0,0)", "Tap.started(1,0)",
                             "Tap.performed(1,0)", "Tap.canceled(0,0)"}));
  // Finger 8 was still down when 7 lifted, and Press was canceled all the same: the primary role
  // did not pass on. Lifting 8 first lets finger 9 begin alone as the new primary touch.
  input.QueueTouch(8, TouchPhase::Ended, {300, 400});
  // A long press is no tap.
  input.QueueTouch(9, TouchPhase::Began, {10, 10});
  runner.Step();
  // The exact tap limit is not pinned here, only that two frames count as a tap and some thirty do
  // not.
  runner.RunFrames(30);
  input.QueueTouch(9, TouchPhase::Ended, {10, 10});
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Press.started(1,0)", "Press.performed(1,0)", "Press.canceled(0,0)"}));
}

TEST_F(DeviceTest, AnyTouchPressReachesAWildcardBinding) {
  Watch(Get("AnyPress"));
  input.QueueTouch(1, TouchPhase::Began, {1, 1});
  input.QueueTouch(2, TouchPhase::Began, {2, 2});
  input.QueueTouch(1, TouchPhase::Ended, {1, 1});
  runner.Step();
  // A pass-through action reports each finger by itself: lifting finger 1 gives a performed with 0
  // although finger 2 is still down, and there is no started or canceled.
  EXPECT_EQ(Take(), (Strings{"AnyPress.performed(1,0)", "AnyPress.performed(1,0)", "AnyPress.performed(0,0)"}));
}

TEST_F(DeviceTest, MouseMotionAddsUpWithinAFrameAndRestsInTheNext) {
  input.QueueMouseDelta({2, 1});
  input.QueueMouseDelta({3, -4});
  runner.Step();
  // 2 + 3 = 5 and 1 - 4 = -3.
  EXPECT_EQ(Get("Motion").ReadValue<glm::vec2>(), glm::vec2(5, -3));
  input.QueueMouseDelta({1, 1});
  runner.Step();
  EXPECT_EQ(Get("Motion").ReadValue<glm::vec2>(), glm::vec2(1, 1));
  // Nothing is queued for this step, so the motion falls back to zero instead of repeating the
  // last delta.
  runner.Step();
  EXPECT_EQ(Get("Motion").ReadValue<glm::vec2>(), glm::vec2(0, 0));
  EXPECT_EQ(Get("Motion").phase(), InputActionPhase::Waiting);
}

TEST_F(DeviceTest, UsagesFindTheSubmitControlOfEveryDevice) {
  Watch(Get("Submit"));
  input.QueueKey("enter", true);
  // The key goes up before the pad button goes down, so the action is at rest again and the second
  // press gives a second started.
  input.QueueKey("enter", false);
  input.QueueGamepadButton("buttonSouth", true);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Submit.started(1,0)", "Submit.performed(1,0)", "Submit.canceled(0,0)",
                             "Submit.started(1,0)", "Submit.performed(1,0)"}));
}

// Zeroing the event leaves the mouse id at 0, which reads as a real mouse and not as
// SDL_TOUCH_MOUSEID until a test sets it. Types other than motion fill the button fields, with the
// left button.
SDL_Event Mouse(Uint32 type, int x, int y, int dx = 0, int dy = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

TEST_F(DeviceTest, SdlEventsFeedTheDevicesInScreenPixelsFromTheBottomLeft) {
  Watch(Get("Press"));
  Watch(Get("Jump"));
  input.FeedSdlEvent(Mouse(SDL_MOUSEMOTION, 100, 60, 4, 5));
  runner.Step();
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 900));  // 960 - 60
  // SDL's relative y grows downwards, so 5 turns into -5.
  EXPECT_EQ(Get("Motion").ReadValue<glm::vec2>(), glm::vec2(4, -5));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  input.FeedSdlEvent(key);
  key.key.repeat = 1;  // held-key repeats are not new presses
  input.FeedSdlEvent(key);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Jump.started(1,0)", "Jump.performed(1,0)"}));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 3;
  // SDL gives finger positions as fractions from the top left: x is 0.5 * 540 = 270, y is 0.25 *
  // 960 = 240 from the top, thus 960 - 240 = 720.
  finger.tfinger.x = 0.5f, finger.tfinger.y = 0.25f;
  input.FeedSdlEvent(finger);
  SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 270, 240);  // SDL's mouse copy of the same touch
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  input.FeedSdlEvent(synthetic);
  runner.Step();
  EXPECT_EQ(Take(), (Strings{"Press.started(1,0)", "Press.performed(1,0)"}));
  EXPECT_EQ(glm::vec2(*input.ReadControl("<Touchscreen>/primaryTouch/position")), glm::vec2(270, 720));
  // The mouse is still where the motion event left it; had the synthetic click been taken, it
  // would be at (270,720).
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 900));

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32767;  // pushed away from the player: up
  input.FeedSdlEvent(axis);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  axis.caxis.value = 2000;  // inside the dead zone
  input.FeedSdlEvent(axis);
  runner.Step();
  // The two axis events combine into one stick value: full deflection gives exactly 1, and the
  // small x is dropped to exactly 0.
  EXPECT_EQ(Get("Stick").ReadValue<glm::vec2>(), glm::vec2(0, 1));
}

}  // namespace
}  // namespace inputtest
