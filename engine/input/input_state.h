#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_device.h"

namespace engine::input {

class InputAction;

// The devices and the enabled actions of one input system. Actions hold it weakly, so an action
// that outlives its engine (a static reference kept across a scene reload) is merely inert.
struct InputState {
  std::vector<InputDevice> devices;
  std::vector<std::weak_ptr<InputAction>> enabled;        // in the order they were enabled
  std::vector<std::weak_ptr<InputAction>> initialChecks;  // due at the next input phase
  double now = 0.0;                                       // real time of the event being applied

  int FindDevice(const std::string& layout) const;
  void Register(const std::shared_ptr<InputAction>& action, bool initialCheck);
  void Unregister(const InputAction* action);
  // Device index and control path of every control a binding path names ("<Mouse>/position", "*/{Submit}").
  std::vector<std::pair<int, std::string>> Resolve(const std::string& bindingPath) const;
};

}  // namespace engine::input
