#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace engine::ui {

// A list of actions bound to a control, called in the order they were added.
template <typename... Args>
class UiEvent {
 public:
  using Action = std::function<void(Args...)>;
  void AddListener(Action action) { actions_.push_back(std::move(action)); }
  void RemoveAllListeners() { actions_.clear(); }
  std::size_t listenerCount() const { return actions_.size(); }
  // Runs over a copy: an action may add or clear listeners, or end the control. A few actions are
  // copied to the stack, so that a press in a frame of play allocates nothing.
  void Invoke(Args... args) const {
    constexpr std::size_t kOnStack = 4;
    if (actions_.size() > kOnStack) {
      const auto actions = actions_;
      for (const auto& a : actions)
        if (a) a(args...);
      return;
    }
    std::array<Action, kOnStack> actions;
    std::copy(actions_.begin(), actions_.end(), actions.begin());
    for (const auto& a : actions)
      if (a) a(args...);
  }

 private:
  std::vector<Action> actions_;
};

}  // namespace engine::ui
