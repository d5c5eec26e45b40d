#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/input_device.h"

namespace engine::input {

class InputActionMap;
class InputActionAsset;
struct InputState;

// Button: pressed past half travel, released below three quarters of that. Value: reports every
// change while off rest, with the strongest bound control winning. PassThrough: reports every
// change of any bound control, including back to rest, with no winner.
enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

const char* ActionTypeName(InputActionType type);

// Parts of a four-direction composite read as pressed/released ("DigitalNormalized" makes the
// diagonal unit length, "Digital" keeps (1, 1)) or as their analog values ("Analog").
enum class CompositeMode { DigitalNormalized, Digital, Analog };

struct InputBinding {
  std::string path;    // "<Gamepad>/leftStick", "*/{Submit}"; empty for a composite
  std::string groups;  // control schemes, ";"-separated ("Keyboard&Mouse")
  bool isComposite = false;
  CompositeMode mode = CompositeMode::DigitalNormalized;
  // Composite parts: "up", "down", "left", "right", each with the paths that drive it.
  std::map<std::string, std::vector<std::string>> parts;

  bool InGroup(const std::string& group) const;
};

class InputAction;

// What a callback receives: the action, the phase being reported and the value that caused it.
struct CallbackContext {
  InputAction* action = nullptr;
  InputActionPhase phase = InputActionPhase::Waiting;
  ControlValue value{0.0f};
  std::string_view control;  // "<Mouse>/leftButton"; empty for a composite or when canceled by disabling;
                             // valid during the callback
  double time = 0.0;    // engine real time of the device event

  template <typename T>
  T ReadValue() const;
  bool ReadValueAsButton() const { return value.x >= 0.5f || glm::length(value) >= 0.5f; }
};

class InputAction : public std::enable_shared_from_this<InputAction> {
 public:
  InputAction(std::string name, InputActionType type, std::string valueType, bool initialStateCheck);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return valueType_; }
  bool initialStateCheck() const { return initialStateCheck_; }
  InputActionMap* actionMap() const { return map_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  void AddBinding(InputBinding binding);

  // Enabling needs the engine's InputSystem (logged when there is none). Disabling an action that
  // is in progress reports canceled first; afterwards it is silent and reads as at rest.
  void Enable();
  void Disable();
  bool enabled() const { return enabled_; }
  InputActionPhase phase() const { return enabled_ ? phase_ : InputActionPhase::Disabled; }
  bool IsPressed() const { return enabled_ && pressed_; }
  bool IsInProgress() const { return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed; }

  template <typename T>
  T ReadValue() const {
    CallbackContext c;
    c.value = enabled_ ? value_ : ControlValue(0.0f);
    return c.ReadValue<T>();
  }
  const ControlValue& rawValue() const { return value_; }

  engine::Event<const CallbackContext&> started;
  engine::Event<const CallbackContext&> performed;
  engine::Event<const CallbackContext&> canceled;

  // Called by the input system after each device event (and once after enabling for an initial check).
  void Evaluate(double time, bool initialCheck);
  // The action set it belonged to was destroyed: listeners dropped, disabled for good, silently.
  void Detach();

 private:
  friend class InputActionMap;
  struct SourceControl {
    int device;
    std::string path;
    ControlValue last{0.0f};
    std::string label;  // "<Mouse>/position", made once: controls are read every frame
  };
  struct Source {
    std::vector<SourceControl> controls;                      // a plain binding
    std::map<std::string, std::vector<SourceControl>> parts;  // a composite
    const InputBinding* binding = nullptr;
    ControlValue compositeLast{0.0f};
  };
  struct Reading {
    ControlValue value{0.0f};
    float magnitude = 0.0f;
    const std::string* control = nullptr;  // the label of the control read; none for a composite
    const std::string& label() const;
  };
  void Resolve(const InputState& state);
  Reading ReadControl(const InputState& state, const SourceControl& c) const;
  Reading ReadSource(const InputState& state, const Source& s) const;
  void EvaluatePassThrough(const InputState& state, bool initialCheck);
  ControlType valueControlType() const;
  void Fire(InputActionPhase phase, const ControlValue& value, std::string_view control, double time);
  void Baseline(const InputState& state);

  std::string name_;
  InputActionType type_;
  std::string valueType_;
  bool initialStateCheck_;
  InputActionMap* map_ = nullptr;
  std::vector<InputBinding> bindings_;
  std::vector<Source> sources_;
  std::weak_ptr<InputState> state_;
  bool enabled_ = false;
  bool detached_ = false;
  bool pressed_ = false;
  std::string firingControl_;  // the control of a started-and-performed pair; kept so it allocates once
  bool heldAtEnable_ = false;  // a button held when enabled without an initial check waits for its release
  InputActionPhase phase_ = InputActionPhase::Waiting;
  ControlValue value_{0.0f};
};

class InputActionMap {
 public:
  explicit InputActionMap(std::string name) : name_(std::move(name)) {}
  ~InputActionMap();
  const std::string& name() const { return name_; }
  InputActionAsset* asset() const { return asset_; }
  const std::vector<std::shared_ptr<InputAction>>& actions() const { return actions_; }
  InputAction& AddAction(std::string name, InputActionType type, std::string valueType, bool initialStateCheck);
  // Null when absent, or (with throwIfNotFound) a logged std::out_of_range.
  std::shared_ptr<InputAction> FindAction(const std::string& name, bool throwIfNotFound = false) const;
  void Enable();
  void Disable();
  bool enabled() const;

 private:
  friend class InputActionAsset;
  std::string name_;
  InputActionAsset* asset_ = nullptr;
  std::vector<std::shared_ptr<InputAction>> actions_;
};

struct InputControlScheme {
  struct Device {
    std::string path;  // "<Keyboard>"
    bool optional = false;
  };
  std::string name;
  std::string bindingGroup;
  std::vector<Device> devices;
};

// Maps, their actions and the control schemes, usually built from a JSON description.
class InputActionAsset {
 public:
  explicit InputActionAsset(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // Null, with a log line naming `sourceName` and the field, when the description is refused.
  static std::unique_ptr<InputActionAsset> FromJson(const std::string& text, const std::string& sourceName);

  InputActionMap& AddActionMap(std::string name);
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  InputActionMap* FindActionMap(const std::string& name, bool throwIfNotFound = false) const;
  // "Map/Action", or an action name searched in every map.
  std::shared_ptr<InputAction> FindAction(const std::string& nameOrPath, bool throwIfNotFound = false) const;
  std::vector<std::shared_ptr<InputAction>> AllActions() const;

  std::vector<InputControlScheme>& controlSchemes() { return schemes_; }
  const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
  int FindControlSchemeIndex(const std::string& name) const;

  // Only bindings of this group take part (bindings of no group neither); none: every binding.
  void SetBindingMask(std::optional<std::string> group);
  const std::optional<std::string>& bindingMask() const { return bindingMask_; }

  void Enable();
  void Disable();

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::optional<std::string> bindingMask_;
};

template <>
inline float CallbackContext::ReadValue<float>() const {
  return value.x;
}
template <>
inline bool CallbackContext::ReadValue<bool>() const {
  return ReadValueAsButton();
}
template <>
inline glm::vec2 CallbackContext::ReadValue<glm::vec2>() const {
  return glm::vec2(value);
}
template <>
inline glm::vec3 CallbackContext::ReadValue<glm::vec3>() const {
  return glm::vec3(value);
}
template <>
inline glm::quat CallbackContext::ReadValue<glm::quat>() const {
  return value == ControlValue(0.0f) ? glm::quat(1, 0, 0, 0) : glm::quat(value.w, value.x, value.y, value.z);
}

}  // namespace engine::input
