#pragma once
#include <cstdint>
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
  RegistrationList() {
    objs_.reserve(64);
    tokens_.reserve(64);
  }

  // False when `obj` was already registered (it keeps its place).
  bool Add(I* obj) {
    if (!obj || IndexOf(obj) >= 0) return false;
    auto* object = dynamic_cast<engine::Object*>(obj);
    objs_.push_back(obj);
    tokens_.push_back(object ? object->token() : nullptr);
    return true;
  }
  bool Remove(I* obj) {
    const int i = IndexOf(obj);
    if (i < 0) return false;
    objs_.erase(objs_.begin() + i);
    tokens_.erase(tokens_.begin() + i);
    return true;
  }
  void Clear() {
    objs_.clear();
    tokens_.clear();
  }
  int Count() const { return static_cast<int>(objs_.size()); }
  I* At(int i) const { return objs_[i]; }
  // A freed object's address may come back as a newcomer's: its stale entry is not a match.
  int IndexOf(const I* obj) const {
    for (std::size_t i = 0; i < objs_.size(); ++i)
      if (objs_[i] == obj && Alive(i)) return static_cast<int>(i);
    return -1;
  }

  // The dispatch pass: `len` is read again before every step, so entries added during the pass
  // are reached and removals close the gap at once. An exception ends the pass for this frame.
  // Objects are freed seldom, so liveness is checked against the count of frees rather than each
  // entry's token: a step stays one load and one call.
  template <typename Call>
  void Pass(const int& len, int& lenOut, Call&& call, const char* dispatcher) {
    int index = 0;
    std::uint32_t seen = freesSeen_;
    try {
      while (index < len) {
        if (seen != engine::Object::FreedCount()) {
          index -= DropFreedBefore(index);
          seen = freesSeen_;
          lenOut = Count();
          continue;
        }
        call(objs_[index++]);
      }
    } catch (const std::exception& ex) {
      engine::Log::Exception(std::string(dispatcher) + ": " + ex.what());
    } catch (...) {
      engine::Log::Exception(std::string(dispatcher) + ": unknown exception");
    }
  }

 private:
  bool Alive(std::size_t i) const { return !tokens_[i] || tokens_[i]->object; }
  // Drops the entries of freed objects, keeping the order; returns how many were before `index`.
  int DropFreedBefore(int index) {
    freesSeen_ = engine::Object::FreedCount();
    std::size_t out = 0;
    int before = 0;
    for (std::size_t i = 0; i < objs_.size(); ++i) {
      if (!Alive(i)) {
        if (static_cast<int>(i) < index) ++before;
        continue;
      }
      if (out != i) {
        objs_[out] = objs_[i];
        tokens_[out] = std::move(tokens_[i]);
      }
      ++out;
    }
    objs_.resize(out);
    tokens_.resize(out);
    return before;
  }

  // Parallel lists: the pass reads only the first.
  std::vector<I*> objs_;
  std::vector<std::shared_ptr<engine::ObjectToken>> tokens_;  // null for objects that are not engine objects
  std::uint32_t freesSeen_ = engine::Object::FreedCount();
};
