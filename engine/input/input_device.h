#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::input {

enum class ControlType { Button, Axis, Vector2, Vector3, Quaternion };

// A control's value; buttons and axes use x, vectors their components, rotations (x, y, z, w).
using ControlValue = glm::vec4;
// A button's or an axis's value (a plain ControlValue(v) would fill every component).
inline ControlValue Scalar(float v) { return ControlValue(v, 0.0f, 0.0f, 0.0f); }

// How far a value is from rest, the measure by which a bound control wins over another.
float Magnitude(ControlType type, const ControlValue& v);

struct Control {
  std::string name;  // "leftStick", "primaryTouch/position", "space"
  ControlType type = ControlType::Button;
  ControlValue value{0.0f};
  std::vector<std::string> usages;  // "Submit", "Cancel"
};

struct ControlReading {
  ControlType type;
  ControlValue value;
};

// One device of a fixed layout, with the controls bindings address by "<Layout>/name".
// A 2D control also answers for its parts: "leftStick/up", "dpad/left", "scroll/y".
class InputDevice {
 public:
  InputDevice(std::string layout, std::vector<Control> controls);

  const std::string& layout() const { return layout_; }
  const std::vector<Control>& controls() const { return controls_; }
  Control* Find(const std::string& name);
  const Control* Find(const std::string& name) const;
  std::optional<ControlReading> Read(const std::string& path) const;
  // The control paths of this device that a pattern names: exact, with '*' in a segment
  // ("touch*/press"), or by usage ("{Submit}").
  std::vector<std::string> Match(const std::string& pattern) const;

 private:
  std::string layout_;
  std::vector<Control> controls_;
};

// The device layouts of the engine.
constexpr int kMaxTouches = 10;
InputDevice MakeMouse();
InputDevice MakeKeyboard();
InputDevice MakeTouchscreen();
InputDevice MakeGamepad();
InputDevice MakeJoystick();
InputDevice MakePen();
InputDevice MakeXRController();

}  // namespace engine::input
