#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while being called; those changes apply from the next Invoke.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    auto next = Copy();
    next->push_back({nextId_, std::move(fn)});
    listeners_ = std::move(next);
    return nextId_++;
  }
  void RemoveListener(int id) {
    if (!listeners_) return;
    for (std::size_t i = 0; i < listeners_->size(); ++i)
      if ((*listeners_)[i].first == id) {
        auto next = Copy();
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        listeners_ = std::move(next);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.reset(); }
  int listenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }

  void Invoke(Args... args) {
    // The list being called is held, not copied: a change makes a new list (listeners change
    // rarely, events fire every frame), and a listener may even destroy the event meanwhile.
    const std::shared_ptr<const List> list = listeners_;
    if (!list) return;
    for (const auto& [id, fn] : *list) fn(args...);
  }

 private:
  using List = std::vector<std::pair<int, Listener>>;
  std::shared_ptr<List> Copy() const {
    return listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
  }

  std::shared_ptr<const List> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
