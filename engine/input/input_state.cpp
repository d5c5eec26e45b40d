/*
 * Finds devices by layout, keeps the lists of enabled actions, and expands a binding path into the
 * device controls it names.
 */
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/input/input_action.h"

namespace engine::input {

int InputState::FindDevice(const std::string& layout) const {
  for (std::size_t i = 0; i < devices.size(); ++i)
    if (devices[i].layout() == layout) return static_cast<int>(i);
  return -1;
}

void InputState::Register(const std::shared_ptr<InputAction>& action, bool initialCheck) {
  // No search for an earlier entry: an action registered twice is evaluated twice in a pass.
  enabled.push_back(action);
  if (initialCheck) initialChecks.push_back(action);
}

void InputState::Unregister(const InputAction* action) {
  auto same = [action](const std::weak_ptr<InputAction>& w) {
    auto s = w.lock();
    // Entries whose action is already gone are swept out along the way.
    return !s || s.get() == action;
  };
  enabled.erase(std::remove_if(enabled.begin(), enabled.end(), same), enabled.end());
  initialChecks.erase(std::remove_if(initialChecks.begin(), initialChecks.end(), same), initialChecks.end());
}

std::vector<std::pair<int, std::string>> InputState::Resolve(const std::string& bindingPath) const {
  std::vector<std::pair<int, std::string>> out;
  const auto slash = bindingPath.find('/');
  if (slash == std::string::npos) return out;
  const std::string head = bindingPath.substr(0, slash), rest = bindingPath.substr(slash + 1);
  const bool any = head == "*";
  const bool layout = head.size() > 2 && head.front() == '<' && head.back() == '>';
  if (!any && !layout) return out;
  // Results come in device order, then in Match order; InputSystem::ReadControl relies on the
  // first.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (!any && devices[i].layout() != head.substr(1, head.size() - 2)) continue;
    for (auto& path : devices[i].Match(rest)) out.emplace_back(static_cast<int>(i), path);
  }
  return out;
}

}  // namespace engine::input
