#pragma once
#include <cstddef>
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
  // Room for a busy level (every shot in flight updates itself): a list that first grows in the
  // middle of a run allocates in that frame.
  RegistrationList() {
    objs_.reserve(256);
    tokens_.reserve(256);
  }

  // False when `obj` was already registered (it keeps its place).
  bool Add(I* obj) {
    if (!obj || IndexOf(obj) >= 0) return false;
    auto* object = dynamic_cast<engine::Object*>(obj);
    objs_.push_back(obj);
    tokens_.push_back(object ? object->token() : nullptr);
    engine::Object::NoteDispatchChange();
    return true;
  }
  bool Remove(I* obj) {
    const int i = IndexOf(obj);
    if (i < 0) return false;
    objs_.erase(objs_.begin() + i);
    tokens_.erase(tokens_.begin() + i);
    engine::Object::NoteDispatchChange();
    return true;
  }
  void Clear() {
    objs_.clear();
    tokens_.clear();
    engine::Object::NoteDispatchChange();
  }
  int Count() const { return static_cast<int>(objs_.size()); }
  I* At(int i) const { return objs_[i]; }
  // A freed object's address may come back as a newcomer's: its stale entry is not a match.
  int IndexOf(const I* obj) const {
    for (std::size_t i = 0; i < objs_.size(); ++i)
      if (objs_[i] == obj && Alive(i)) return static_cast<int>(i);
    return -1;
  }

  // The dispatch pass: entries added during it are reached, removals close the gap at once, and
  // objects freed during it are dropped, not called. An exception ends the pass for this frame.
  // Mutations are seldom, so a step is one load, one call and one compare against the dispatch
  // epoch; length, storage and liveness are looked at again only when the epoch moves.
  // `len` is the dispatcher's copy of Count(), kept true when freed entries are dropped.
  template <typename Call>
  void Pass(int& len, Call&& call, const char* dispatcher) {
    std::size_t index = 0;
    try {
      for (;;) {
        const std::uint32_t epoch = engine::Object::DispatchEpoch();
        if (freesSeen_ != engine::Object::FreedCount()) {
          index -= DropFreedBefore(index);
          len = Count();
        }
        if (index >= objs_.size()) return;
        I* const* const data = objs_.data();
        I* const* const end = data + objs_.size();
        I* const* at = data + index;
        do {
          call(*at++);
        } while (at != end && engine::Object::DispatchEpoch() == epoch);
        if (engine::Object::DispatchEpoch() == epoch) return;
        index = static_cast<std::size_t>(at - data);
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
  std::size_t DropFreedBefore(std::size_t index) {
    freesSeen_ = engine::Object::FreedCount();
    std::size_t out = 0;
    std::size_t before = 0;
    for (std::size_t i = 0; i < objs_.size(); ++i) {
      if (!Alive(i)) {
        if (i < index) ++before;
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
