#pragma once
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

// The registration list of a dispatcher and its pass. Each entry keeps the lifetime token of
// the object behind it: an object destroyed without unregistering is dropped, not called.
template <typename I>
class RegistrationList {
 public:
  struct Entry {
    I* obj;
    std::shared_ptr<engine::ObjectToken> token;  // null for objects that are not engine objects
    bool alive() const { return !token || token->object != nullptr; }
  };

  RegistrationList() { entries_.reserve(64); }

  // False when `obj` was already registered (it keeps its place).
  bool Add(I* obj) {
    if (!obj || IndexOf(obj) >= 0) return false;
    auto* object = dynamic_cast<engine::Object*>(obj);
    entries_.push_back({obj, object ? object->token() : nullptr});
    return true;
  }
  bool Remove(I* obj) {
    const int i = IndexOf(obj);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    return true;
  }
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  I* At(int i) const { return entries_[i].obj; }
  int IndexOf(const I* obj) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].obj == obj) return static_cast<int>(i);
    return -1;
  }

  // The dispatch pass: `len` is read again before every step, so entries added during the pass
  // are reached and removals close the gap at once. An exception ends the pass for this frame.
  template <typename Call>
  void Pass(const int& len, int& lenOut, Call&& call, const char* dispatcher) {
    int index = 0;
    try {
      while (index < len) {
        Entry& e = entries_[index];
        if (!e.alive()) {
          entries_.erase(entries_.begin() + index);
          lenOut = Count();
          continue;
        }
        call(e.obj);
        ++index;
      }
    } catch (const std::exception& ex) {
      engine::Log::Exception(std::string(dispatcher) + ": " + ex.what());
    } catch (...) {
      engine::Log::Exception(std::string(dispatcher) + ": unknown exception");
    }
  }

 private:
  std::vector<Entry> entries_;
};
