#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every handle to it; cleared when the object is freed,
// so a handle kept across frames or scene loads reads as gone instead of dangling.
struct ObjectToken {
  Object* object = nullptr;
};

// Base of game objects and components: a name, a lifetime token and the destroy mark.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True once Destroy was called; the object stays usable until the frame's destruction phase.
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }
  // Grows each time an object is freed: holders of many handles check it once instead of each handle.
  static std::uint32_t FreedCount() { return freedCount_.load(std::memory_order_relaxed); }
  // Grows with every free and every NoteDispatchChange(): a dispatch pass compares this one word per
  // step and looks at the rest only when it moved.
  static std::uint32_t DispatchEpoch() { return dispatchEpoch_.load(std::memory_order_relaxed); }
  // Called by dispatch lists when they gain or lose entries.
  static void NoteDispatchChange() { dispatchEpoch_.fetch_add(1, std::memory_order_relaxed); }

 protected:
  std::string name_;

 private:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<ObjectToken> token_;
  bool destroyPending_ = false;
  static std::atomic<std::uint32_t> freedCount_;
  static std::atomic<std::uint32_t> dispatchEpoch_;
};

// A weak handle: reads as null once its object has been destroyed.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : token_(other.token()), ptr_(other.raw()) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (!target) {
      token_.reset();
      return;
    }
    const Object* obj = dynamic_cast<const Object*>(target);
    token_ = obj ? obj->token() : nullptr;
  }

  T* get() const { return token_ && token_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

  // Whether a target was ever assigned (even if it is gone now).
  bool WasSet() const { return ptr_ != nullptr; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }
  T* raw() const { return ptr_; }

 private:
  std::shared_ptr<ObjectToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
