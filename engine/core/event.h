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
    Editable().push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    if (!listeners_) return;
    for (std::size_t i = 0; i < listeners_->size(); ++i)
      if ((*listeners_)[i].first == id) {
        List& list = Editable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void RemoveAllListeners() { listeners_.reset(); }
  int listenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }

  void Invoke(Args... args) {
    // The list being called is held, not copied: a change meanwhile makes a new list, and a
    // listener may even destroy the event.
    const std::shared_ptr<const List> list = listeners_;
    if (!list) return;
    for (const auto& [id, fn] : *list) fn(args...);
  }

 private:
  using List = std::vector<std::pair<int, Listener>>;
  // The list itself while no call is going through it (a change between calls allocates nothing
  // the list has room for), else a copy: the call under way finishes with the list it began with.
  List& Editable() {
    if (!listeners_) {
      listeners_ = std::make_shared<List>();
    } else if (listeners_.use_count() > 1) {
      listeners_ = std::make_shared<List>(*listeners_);
    }
    return *listeners_;
  }

  std::shared_ptr<List> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
