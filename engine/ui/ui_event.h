#pragma once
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
  // Runs over a copy: an action may add or clear listeners.
  void Invoke(Args... args) const {
    const auto actions = actions_;
    for (const auto& a : actions)
      if (a) a(args...);
  }

 private:
  std::vector<Action> actions_;
};

}  // namespace engine::ui
