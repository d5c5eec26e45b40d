#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct Time;

enum class FrameCallback : std::uint8_t { Update, FixedUpdate, LateUpdate };
constexpr int kFrameCallbacks = 3;
constexpr std::uint8_t CallbackBit(FrameCallback c) { return static_cast<std::uint8_t>(1u << static_cast<int>(c)); }

// Behaviour attached to a game object. The engine calls the virtual callbacks in the
// frame order of frame_order.h; every callback is optional.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Calls `fn` after `seconds` of scaled time; cancelled if this component is destroyed.
  void Invoke(std::string_view name, std::function<void()> fn, float seconds);
  void InvokeRepeating(std::string_view name, std::function<void()> fn, float seconds, float interval);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Runs `routine` now up to its first wait; it is stopped when this component is disabled or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  // Once, when the object first becomes active in the hierarchy (after the recipe that built it).
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Once, before the first Update, in the frame after the component became active.
  virtual void Start() {}
  // Left as they are, these mark the component so the frame stops calling it for them; an
  // override must not call them.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class TypeRegistry;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  int registryIndex_ = -1;
  std::uint64_t serial_ = 0;  // creation order, given on registration
  std::uint32_t typeKind_ = 0;  // the type registry's record of this dynamic type
  std::uint8_t idle_ = 0;     // the per-frame callbacks found not overridden (CallbackBit)
};

}  // namespace engine
