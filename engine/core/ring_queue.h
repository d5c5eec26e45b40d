/*
 * Keeps the elements in a vector used as a circle: head_ is the slot of the oldest, count_ the
 * number held, and positions wrap at the vector's size. Pushing fills the slot after the newest,
 * popping resets the oldest and moves head_ on, and a full ring moves to a larger vector. Slots
 * are constructed up front, so T needs a default constructor and assignment. Reading an element or
 * popping needs a non-empty queue.
 */
#pragma once
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// A first-in first-out queue in one ring of storage. Unlike std::deque, a queue that is filled and
// drained in turn (an object pool) allocates only when it holds more than ever before.
template <typename T>
class RingQueue {
 public:
  RingQueue() = default;
  RingQueue(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void reserve(std::size_t n) {
    // Only ever grows; a smaller request changes nothing.
    if (n > slots_.size()) Regrow(n);
  }

  T& front() { return slots_[head_]; }
  const T& front() const { return slots_[head_]; }
  T& back() { return (*this)[count_ - 1]; }
  const T& back() const { return (*this)[count_ - 1]; }
  // Counts from the oldest element: with 16 slots and head_ at 14, index 3 is slot 1.
  T& operator[](std::size_t i) { return slots_[(head_ + i) % slots_.size()]; }
  const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    // Must come before the slot is picked, since it changes both head_ and the size. Growing also
    // invalidates references to elements.
    if (count_ == slots_.size()) Regrow(slots_.empty() ? 16 : slots_.size() * 2);
    T& slot = slots_[(head_ + count_) % slots_.size()];
    slot = T(std::forward<Args>(args)...);
    ++count_;
    return slot;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }

  // The slot is reset, so it holds nothing the queue no longer owns.
  void pop_front() {
    slots_[head_] = T();
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  void clear() {
    // Resets just the occupied slots and keeps the storage for refilling.
    for (std::size_t i = 0; i < count_; ++i) (*this)[i] = T();
    head_ = count_ = 0;
  }

  template <typename Q, typename V>
  class Iterator {
   public:
    Iterator(Q* queue, std::size_t i) : queue_(queue), i_(i) {}
    V& operator*() const { return (*queue_)[i_]; }
    V* operator->() const { return &(*queue_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    // Compares positions alone, so both iterators must come from the same queue.
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    Q* queue_;
    std::size_t i_;
  };
  using iterator = Iterator<RingQueue, T>;
  using const_iterator = Iterator<const RingQueue, const T>;
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, count_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  void Regrow(std::size_t capacity) {
    std::vector<T> grown(capacity);
    // Unwraps the ring so the oldest lands in slot 0; head_ must keep its old value until this is
    // done.
    for (std::size_t i = 0; i < count_; ++i) grown[i] = std::move((*this)[i]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine
