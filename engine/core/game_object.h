/*
 * Defines the scene tree node, which owns its components and children through unique pointers and
 * points back to its parent without owning it. AddComponent builds a component and hands it to
 * Attach, which puts it under the engine's control. Lookups test each component with a dynamic
 * cast and walk down or up the tree; the Component templates at the end forward to them through
 * the owner.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A node of a scene: owns its components and its children.
class GameObject : public Object {
 public:
  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // A new child object (or a root object of the same scene when this is null).
  GameObject& CreateChild(const std::string& childName);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes components");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // Awake and OnEnable may run inside this call when the object is active and no recipe is
    // building, so settings made on the returned reference come after them.
    Attach(std::move(owned));
    return ref;
  }

  // Look-ups find interfaces too: any component that converts to T*.
  template <typename T>
  T* GetComponent() const {
    // Components are tried in the order they were added, so the first match wins.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive node ends the search for its whole subtree, since nothing below it can be
    // active.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    // This object comes first, then each child's full subtree in turn, so a deep match under the
    // first child beats a direct match on the second.
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    // Starts at this object itself and ignores active state, so inactive ancestors match too.
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }
  // Finds a descendant by a "/"-separated path of names.
  GameObject* FindChild(const std::string& path) const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  // Private, so that objects are made by the friends and by CreateChild, which place them under an
  // owner.
  GameObject(Engine& engine, Scene* scene, std::string name);

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  // Appends to one shared list through the recursion, parents before children, instead of joining
  // a vector per node.
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
  }

  Engine* engine_;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  // Declared before the components and children, so it is destroyed after them and still exists
  // while their destructors run.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // The object's own switch. It can be true while the object is inactive because an ancestor is
  // off.
  bool activeSelf_ = true;
  // Cached result of the own switch and all ancestors' switches; RefreshActiveInHierarchy keeps it
  // current.
  bool activeInHierarchy_ = true;
};

// The object at a "/"-separated path of names, starting among `objects`.
GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& objects, const std::string& path);

// Defined here because the bodies need the complete GameObject, which component.h only declares.
// They require an owner, so they cannot be used in a component's constructor.
template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
