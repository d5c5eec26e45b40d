#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components a per-frame callback may reach, in creation order. Every component starts in it;
// one found not to override the callback is dropped, so a frame walks only those that do.
class CallerList {
 public:
  void Add(Component& c, std::uint64_t serial) { entries_.push_back({serial, &c}); }
  void Remove(std::uint64_t serial);
  void Drop(std::size_t i) {
    entries_[i].component = nullptr;
    holes_ = true;
  }
  void Compact();
  std::size_t size() const { return entries_.size(); }
  Component* at(std::size_t i) const { return entries_[i].component; }

 private:
  struct Entry {
    std::uint64_t serial;  // entries are sorted by it
    Component* component;  // null once dropped or freed, until compacted
  };
  std::vector<Entry> entries_;
  bool holes_ = false;
};

}  // namespace engine
