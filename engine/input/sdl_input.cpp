// The window's SDL events, turned into changes of the input system's devices.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_system.h"

namespace engine::input {
namespace {

// Maps a physical key position to the control name MakeKeyboard gave it, or null for a key the
// layout lacks. Letters share one static buffer that the next letter overwrites, so the result has
// to be copied before another call; QueueKey does so by taking a std::string.
const char* KeyName(SDL_Scancode code) {
  static char letter[2] = {0, 0};
  // SDL numbers the digit row 1 to 9 and then 0, hence "digit0" at the end.
  static const char* const digits[] = {"digit1", "digit2", "digit3", "digit4", "digit5",
                                       "digit6", "digit7", "digit8", "digit9", "digit0"};
  static const char* const functions[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    // SDL's letter codes run without gaps, so the distance from A is the distance from 'a':
    // scancode D gives 'a' + 3, "d".
    letter[0] = static_cast<char>('a' + (code - SDL_SCANCODE_A));
    return letter;
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return digits[code - SDL_SCANCODE_1];
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return functions[code - SDL_SCANCODE_F1];
  switch (code) {
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_RETURN: return "enter";
    case SDL_SCANCODE_KP_ENTER: return "numpadEnter";
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return "escape";  // a phone's back key means what Escape does
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_UP: return "upArrow";
    case SDL_SCANCODE_DOWN: return "downArrow";
    case SDL_SCANCODE_LEFT: return "leftArrow";
    case SDL_SCANCODE_RIGHT: return "rightArrow";
    case SDL_SCANCODE_LSHIFT: return "leftShift";
    case SDL_SCANCODE_RSHIFT: return "rightShift";
    case SDL_SCANCODE_LCTRL: return "leftCtrl";
    case SDL_SCANCODE_RCTRL: return "rightCtrl";
    case SDL_SCANCODE_LALT: return "leftAlt";
    case SDL_SCANCODE_RALT: return "rightAlt";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_PAGEUP: return "pageUp";
    case SDL_SCANCODE_PAGEDOWN: return "pageDown";
    case SDL_SCANCODE_INSERT: return "insert";
    case SDL_SCANCODE_MINUS: return "minus";
    case SDL_SCANCODE_EQUALS: return "equals";
    case SDL_SCANCODE_COMMA: return "comma";
    case SDL_SCANCODE_PERIOD: return "period";
    case SDL_SCANCODE_SLASH: return "slash";
    case SDL_SCANCODE_GRAVE: return "backquote";
    case SDL_SCANCODE_SEMICOLON: return "semicolon";
    case SDL_SCANCODE_APOSTROPHE: return "quote";
    case SDL_SCANCODE_LEFTBRACKET: return "leftBracket";
    case SDL_SCANCODE_RIGHTBRACKET: return "rightBracket";
    case SDL_SCANCODE_BACKSLASH: return "backslash";
    default: return nullptr;
  }
}

// Sticks rest a little off centre and rarely reach the rim; both ends are cut away.
float StickAxis(Sint16 raw) {
  constexpr float kMin = 0.125f, kMax = 0.925f;
  // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
  const float v = std::max(-1.0f, raw / 32767.0f);
  const float a = std::abs(v);
  if (a < kMin) return 0.0f;
  // Subtracting kMin makes the output grow from 0 at the edge of the dead zone instead of jumping
  // to 0.125. Half deflection gives (0.5 - 0.125) / 0.8, about 0.47, and 0.925 or more gives 1.
  // copysign puts the direction back.
  return std::copysign(std::min(1.0f, (a - kMin) / (kMax - kMin)), v);
}

// Drawable pixels per window unit, for windows whose drawing surface is denser than their size.
float WindowScale(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // A window that no longer exists counts as unscaled.
  if (!w) return 1.0f;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A window 800 units wide with a 1600 pixel surface gives 2. The width alone decides, so both
  // axes share one factor.
  return ww > 0 && dw > 0 ? static_cast<float>(dw) / ww : 1.0f;
}

}  // namespace

// Sorts one SDL event to the code for its device. Values are only queued here and reach the
// devices at the next OnInput; event types not listed are ignored.
void InputSystem::FeedSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat of a held key is no new press.
      if (event.key.repeat) return;
      const char* name = KeyName(event.key.keysym.scancode);
      if (name) QueueKey(name, event.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: return FeedSdlMouse(event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL can make touch events out of the mouse; taking them would report one click on two
      // devices.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already reports itself
      Event e = DeviceEvent("Touchscreen");
      e.isTouch = true;
      e.touchId = static_cast<int>(event.tfinger.fingerId);
      e.touchPhase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      e.touchPosition = {event.tfinger.x, event.tfinger.y};
      // SDL gives finger positions as fractions of the window, so ToScreen multiplies by the
      // screen size and needs no window scale.
      e.space = Space::NormalizedWindow;
      Queue(std::move(e));
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return FeedSdlController(event);
    case SDL_JOYDEVICEADDED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: return FeedSdlJoystick(event);
    default: return;
  }
}

void InputSystem::FeedSdlMouse(const SDL_Event& event) {
  Event e = DeviceEvent("Mouse");
  // Applies to the "position" change only; Apply doesn't convert deltas, so they are brought to
  // pixels and flipped here.
  e.space = Space::Window;
  if (event.type == SDL_MOUSEWHEEL) {
    if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
    // A flipped wheel reports its amounts with the opposite sign; -1 turns them back.
    const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    e.changes.push_back({"scroll", ControlValue(event.wheel.x * flip, event.wheel.y * flip, 0, 0), -1, true});
    return Queue(std::move(e));
  }
  // Button events keep this field at the same place in SDL's union as motion events, so one test
  // serves both.
  if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the touchscreen already reports itself
  if (event.type == SDL_MOUSEMOTION) {
    e.windowScale = WindowScale(event.motion.windowID);
    // Left in window units, because ToScreen applies windowScale; scaling here as well would count
    // it twice.
    e.changes.push_back({"position", ControlValue(event.motion.x, event.motion.y, 0, 0)});
    // Window y runs down, screen y up.
    e.changes.push_back(
        {"delta", ControlValue(event.motion.xrel * e.windowScale, -event.motion.yrel * e.windowScale, 0, 0), -1, true});
    return Queue(std::move(e));
  }
  const float v = event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f;
  e.windowScale = WindowScale(event.button.windowID);
  // The position travels with the button, so the press is evaluated where the click happened even
  // if no motion event came before.
  e.changes.push_back({"position", ControlValue(event.button.x, event.button.y, 0, 0)});
  switch (event.button.button) {
    case SDL_BUTTON_LEFT:
      e.changes.push_back({"leftButton", Scalar(v)});
      e.changes.push_back({"press", Scalar(v)});
      break;
    case SDL_BUTTON_RIGHT: e.changes.push_back({"rightButton", Scalar(v)}); break;
    case SDL_BUTTON_MIDDLE: e.changes.push_back({"middleButton", Scalar(v)}); break;
    // Other mouse buttons have no control; nothing is queued, not even the position.
    default: return;
  }
  Queue(std::move(e));
}

void InputSystem::FeedSdlController(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // SDL sends a controller's input only once it is opened. In this event, which is a device
    // index, as the open call expects; in later ones it is an instance id.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(event.cdevice.which);
    return;
  }
  Event e = DeviceEvent("Gamepad");
  if (event.type == SDL_CONTROLLERAXISMOTION) {
    const float v = StickAxis(event.caxis.value);
    switch (event.caxis.axis) {
      // SDL reports each stick axis in its own event, so the change names one component and Apply
      // keeps the other.
      case SDL_CONTROLLER_AXIS_LEFTX: e.changes.push_back({"leftStick", ControlValue(v, 0, 0, 0), 0}); break;
      // SDL's y grows downward, while "leftStick/up" reads positive y, hence the minus.
      case SDL_CONTROLLER_AXIS_LEFTY: e.changes.push_back({"leftStick", ControlValue(0, -v, 0, 0), 1}); break;
      case SDL_CONTROLLER_AXIS_RIGHTX: e.changes.push_back({"rightStick", ControlValue(v, 0, 0, 0), 0}); break;
      case SDL_CONTROLLER_AXIS_RIGHTY: e.changes.push_back({"rightStick", ControlValue(0, -v, 0, 0), 1}); break;
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        // Triggers rest at 0 and go one way, so they skip StickAxis and its dead zone.
        e.changes.push_back({"leftTrigger", Scalar(std::max(0.0f, event.caxis.value / 32767.0f))});
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        e.changes.push_back({"rightTrigger", Scalar(std::max(0.0f, event.caxis.value / 32767.0f))});
        break;
      default: return;
    }
    return Queue(std::move(e));
  }
  const float v = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
  switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A: e.changes.push_back({"buttonSouth", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_B: e.changes.push_back({"buttonEast", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_X: e.changes.push_back({"buttonWest", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_Y: e.changes.push_back({"buttonNorth", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: e.changes.push_back({"leftShoulder", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: e.changes.push_back({"rightShoulder", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_START: e.changes.push_back({"start", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_BACK: e.changes.push_back({"select", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: e.changes.push_back({"leftStickPress", Scalar(v)}); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: e.changes.push_back({"rightStickPress", Scalar(v)}); break;
    // The four pad buttons write into one 2D control, up and down to y, left and right to x, so up
    // held with right gives (1, 1).
    case SDL_CONTROLLER_BUTTON_DPAD_UP: e.changes.push_back({"dpad", ControlValue(0, v, 0, 0), 1}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: e.changes.push_back({"dpad", ControlValue(0, -v, 0, 0), 1}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: e.changes.push_back({"dpad", ControlValue(-v, 0, 0, 0), 0}); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: e.changes.push_back({"dpad", ControlValue(v, 0, 0, 0), 0}); break;
    default: return;
  }
  Queue(std::move(e));
}

void InputSystem::FeedSdlJoystick(const SDL_Event& event) {
  if (event.type == SDL_JOYDEVICEADDED) {
    // Devices SDL knows as game controllers are left to FeedSdlController.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && !SDL_IsGameController(event.jdevice.which))
      SDL_JoystickOpen(event.jdevice.which);
    return;
  }
  // Game controllers also send these; they are read through their controller events.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_GameControllerFromInstanceID(event.jaxis.which)) return;
  Event e = DeviceEvent("Joystick");
  if (event.type == SDL_JOYAXISMOTION) {
    // Only the first two axes feed the stick; the axis number then doubles as the component index,
    // 0 for x and 1 for y.
    if (event.jaxis.axis > 1) return;
    const float v = StickAxis(event.jaxis.value);
    e.changes.push_back(
        {"stick", event.jaxis.axis == 0 ? ControlValue(v, 0, 0, 0) : ControlValue(0, -v, 0, 0), event.jaxis.axis});
  } else if (event.type == SDL_JOYHATMOTION) {
    // The hat sends its full state as bits, so the whole value is replaced: right and up together
    // give (1, 1), and no bits give (0, 0).
    const Uint8 h = event.jhat.value;
    const float x = (h & SDL_HAT_RIGHT ? 1.0f : 0.0f) - (h & SDL_HAT_LEFT ? 1.0f : 0.0f);
    const float y = (h & SDL_HAT_UP ? 1.0f : 0.0f) - (h & SDL_HAT_DOWN ? 1.0f : 0.0f);
    e.changes.push_back({"hat", ControlValue(x, y, 0, 0)});
  } else {
    static const char* const buttons[] = {"trigger", "button2", "button3", "button4"};
    // Keeps the index inside the table above; further buttons have no control in MakeJoystick.
    if (event.jbutton.button >= 4) return;
    e.changes.push_back({buttons[event.jbutton.button], Scalar(event.type == SDL_JOYBUTTONDOWN ? 1.0f : 0.0f)});
  }
  Queue(std::move(e));
}

}  // namespace engine::input
