/*
 * Keeps the controls of one input device and answers questions about them by name. The Make
 * functions build the fixed layouts with their values at zero, Find locates a stored control, Read
 * adds the parts computed from a 2D control, and Match turns a pattern into names that Read
 * accepts. Parts such as "leftStick/up" are computed on demand and not stored, so they can be read
 * and matched but not written through Find. Binding paths and queued changes must spell the names
 * and usages exactly as they stand here.
 */
#include "engine/input/input_device.h"

#include <algorithm>

namespace engine::input {
namespace {

// Match tries these parts against a wildcard, while Read decodes the same six names in its own
// chain, so a new part has to go into both.
const char* const kVectorParts[] = {"x", "y", "up", "down", "left", "right"};

// '*' stands for any run of characters other than '/'.
bool Glob(const char* p, const char* s) {
  // A match has to cover the whole name: "touch*" fails on "touch0/press", because the star stops
  // at the slash and text is left over.
  if (*p == '\0') return *s == '\0';
  if (*p == '*') {
    for (const char* t = s;; ++t) {
      if (Glob(p + 1, t)) return true;
      if (*t == '\0' || *t == '/') return false;
    }
  }
  // At the end of s the comparison fails, since *p is not '\0' here, so s + 1 stays inside the
  // string.
  return *p == *s && Glob(p + 1, s + 1);
}

Control Button(std::string name, std::vector<std::string> usages = {}) {
  return {std::move(name), ControlType::Button, ControlValue(0.0f), std::move(usages)};
}
Control Vec2(std::string name, std::vector<std::string> usages = {}) {
  return {std::move(name), ControlType::Vector2, ControlValue(0.0f), std::move(usages)};
}

}  // namespace

float Magnitude(ControlType type, const ControlValue& v) {
  switch (type) {
    case ControlType::Button:
    case ControlType::Axis: return std::abs(v.x);
    // The cut to two components keeps z and w out of the length: (3, 4) gives 5.
    case ControlType::Vector2: return glm::length(glm::vec2(v));
    case ControlType::Vector3: return glm::length(glm::vec3(v));
    // Unit quaternions share one length whatever the rotation, so length can't rank them. The
    // all-zero start value is no rotation and counts as rest.
    case ControlType::Quaternion: return v == ControlValue(0.0f) ? 0.0f : 1.0f;
  }
  return 0.0f;
}

InputDevice::InputDevice(std::string layout, std::vector<Control> controls)
    : layout_(std::move(layout)), controls_(std::move(controls)) {}

// The pointer aims into controls_, which no method here resizes, so it holds while the device
// itself stays in place.
Control* InputDevice::Find(const std::string& name) {
  for (auto& c : controls_)
    if (c.name == name) return &c;
  return nullptr;
}
const Control* InputDevice::Find(const std::string& name) const { return const_cast<InputDevice*>(this)->Find(name); }

std::optional<ControlReading> InputDevice::Read(const std::string& path) const {
  // The full name goes first because stored names may contain a slash themselves:
  // "primaryTouch/position" is a control, not a part of one.
  if (const Control* c = Find(path)) return ControlReading{c->type, c->value};
  // Splitting at the last slash makes "primaryTouch/position/x" the part "x" of
  // "primaryTouch/position".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  const Control* parent = Find(path.substr(0, slash));
  if (!parent || parent->type != ControlType::Vector2) return std::nullopt;
  const std::string part = path.substr(slash + 1);
  const glm::vec2 v(parent->value);
  float out;
  // The four directions are clamped at zero, so each sees only its own half: a stick at (-0.6,
  // 0.3) reads left 0.6, right 0, up 0.3, down 0.
  if (part == "x")
    out = v.x;
  else if (part == "y")
    out = v.y;
  else if (part == "up")
    out = std::max(0.0f, v.y);
  else if (part == "down")
    out = std::max(0.0f, -v.y);
  else if (part == "left")
    out = std::max(0.0f, -v.x);
  else if (part == "right")
    out = std::max(0.0f, v.x);
  else
    return std::nullopt;
  return ControlReading{ControlType::Axis, ControlValue(out, 0.0f, 0.0f, 0.0f)};
}

std::vector<std::string> InputDevice::Match(const std::string& pattern) const {
  std::vector<std::string> out;
  // A usage in braces may name several controls: "{Submit}" on the keyboard gives "enter", then
  // "numpadEnter", in layout order.
  if (pattern.size() > 2 && pattern.front() == '{' && pattern.back() == '}') {
    const std::string usage = pattern.substr(1, pattern.size() - 2);
    for (const auto& c : controls_)
      if (std::find(c.usages.begin(), c.usages.end(), usage) != c.usages.end()) out.push_back(c.name);
    return out;
  }
  if (pattern.find('*') == std::string::npos) {
    // Read instead of Find, so that a derived part such as "dpad/left" counts too. An unknown name
    // leaves the list empty.
    if (Read(pattern)) out.push_back(pattern);
    return out;
  }
  for (const auto& c : controls_) {
    if (Glob(pattern.c_str(), c.name.c_str())) out.push_back(c.name);
    if (c.type != ControlType::Vector2) continue;
    for (const char* part : kVectorParts) {
      const std::string derived = c.name + "/" + part;
      if (Glob(pattern.c_str(), derived.c_str())) out.push_back(derived);
    }
  }
  return out;
}

InputDevice MakeMouse() {
  return InputDevice("Mouse", {Vec2("position"), Vec2("delta"), Vec2("scroll"), Button("leftButton", {"PrimaryAction"}),
                               Button("rightButton", {"SecondaryAction"}), Button("middleButton"), Button("press")});
}

InputDevice MakeKeyboard() {
  std::vector<Control> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back(Button(std::string(1, c)));
  for (char c = '0'; c <= '9'; ++c) keys.push_back(Button(std::string("digit") + c));
  for (int f = 1; f <= 12; ++f) keys.push_back(Button("f" + std::to_string(f)));
  for (const char* name :
       {"space",      "tab",       "backspace", "upArrow",     "downArrow",    "leftArrow", "rightArrow", "leftShift",
        "rightShift", "leftCtrl",  "rightCtrl", "leftAlt",     "rightAlt",     "delete",    "home",       "end",
        "pageUp",     "pageDown",  "insert",    "minus",       "equals",       "comma",     "period",     "slash",
        "backquote",  "semicolon", "quote",     "leftBracket", "rightBracket", "backslash"})
    keys.push_back(Button(name));
  keys.push_back(Button("enter", {"Submit"}));
  keys.push_back(Button("numpadEnter", {"Submit"}));
  keys.push_back(Button("escape", {"Back", "Cancel"}));
  // No physical key: InputSystem::Apply computes it from the other keys.
  keys.push_back(Button("anyKey"));
  return InputDevice("Keyboard", std::move(keys));
}

InputDevice MakeTouchscreen() {
  std::vector<Control> c = {Vec2("primaryTouch/position"), Vec2("primaryTouch/delta"), Button("primaryTouch/press"),
                            Button("primaryTouch/tap"),    Vec2("position"),           Button("press")};
  // Three controls a slot, so ten slots add 30 to the six above. The names must stay in step with
  // those ApplyTouch builds.
  for (int i = 0; i < kMaxTouches; ++i) {
    const std::string t = "touch" + std::to_string(i);
    c.push_back(Vec2(t + "/position"));
    c.push_back(Vec2(t + "/delta"));
    c.push_back(Button(t + "/press"));
  }
  return InputDevice("Touchscreen", std::move(c));
}

InputDevice MakeGamepad() {
  return InputDevice("Gamepad",
                     {Vec2("leftStick", {"Primary2DMotion"}), Vec2("rightStick", {"Secondary2DMotion"}), Vec2("dpad"),
                      Button("buttonSouth", {"PrimaryAction", "Submit"}), Button("buttonEast", {"Back", "Cancel"}),
                      Button("buttonWest"), Button("buttonNorth"), Button("leftShoulder"), Button("rightShoulder"),
                      Button("leftTrigger"), Button("rightTrigger"), Button("start", {"Menu"}), Button("select"),
                      Button("leftStickPress"), Button("rightStickPress")});
}

InputDevice MakeJoystick() {
  return InputDevice("Joystick", {Vec2("stick", {"Primary2DMotion"}), Vec2("hat", {"Hatswitch"}),
                                  Button("trigger", {"PrimaryTrigger", "PrimaryAction", "Submit"}),
                                  Button("button2", {"Cancel"}), Button("button3"), Button("button4")});
}

InputDevice MakePen() { return InputDevice("Pen", {Vec2("position"), Vec2("delta"), Button("tip"), Button("press")}); }

InputDevice MakeXRController() {
  // The last two controls are spelled out because the Button and Vec2 helpers don't cover their
  // types.
  return InputDevice("XRController",
                     {Vec2("primary2DAxis", {"Primary2DAxis"}),
                      Button("primaryButton", {"PrimaryAction"}),
                      Button("trigger", {"TriggerButton"}),
                      {"devicePosition", ControlType::Vector3, ControlValue(0.0f), {"DevicePosition"}},
                      {"deviceRotation", ControlType::Quaternion, ControlValue(0.0f), {"DeviceRotation"}}});
}

}  // namespace engine::input
