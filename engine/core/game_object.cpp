/*
 * Keeps each object's cached active state in step with its ancestors and tells the engine when
 * that state flips, which wakes or disables the components. New components pass through Attach,
 * which registers them before activation. Path lookup walks the child lists by name without
 * copying the path.
 */
#include "engine/core/game_object.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene* scene, std::string name)
    : engine_(&engine), scene_(scene), transform_(*this) {
  name_ = std::move(name);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to hold it back, so it counts as having an active one.
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::SetLayer(int layer) {
  // Layers run from 0 to 31; a value outside that range leaves the current layer unchanged.
  if (layer >= 0 && layer < 32) layer_ = layer;
}

GameObject& GameObject::CreateChild(const std::string& childName) {
  auto child = std::unique_ptr<GameObject>(new GameObject(*engine_, scene_, childName));
  child->parent_ = this;
  // Copied directly without notifying anyone, since the new child has no components yet.
  child->activeInHierarchy_ = activeInHierarchy_;
  GameObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner must be set before Register and Activate, because activation reads it and callbacks
  // may use it.
  c.owner_ = this;
  components_.push_back(std::move(component));
  engine_->Register(c);
  if (activeInHierarchy_) engine_->Activate(c);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Nothing changed here, so nothing below changes: a child switched off by itself stays off when
  // its parent turns on, and its subtree is skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: a callback may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now)
      engine_->Activate(c);
    else
      engine_->Deactivate(c);
    if (activeInHierarchy_ != now) return;  // a callback flipped us back; that call did the rest
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

namespace {

// Walks the path by views of it: animations look their objects up every frame, and copies of
// the path's parts would allocate.
GameObject* FindByPathView(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& object : objects) {
    if (std::string_view(object->name()) != head) continue;
    if (slash == std::string_view::npos) return object.get();
    // For "Arm/Hand", the head is "Arm" and the search goes on for "Hand" among its children. If
    // that fails, the loop tries the next sibling also named "Arm".
    if (GameObject* g = FindByPathView(object->children(), path.substr(slash + 1))) return g;
  }
  return nullptr;
}

}  // namespace

GameObject* FindByPath(const std::vector<std::unique_ptr<GameObject>>& objects, const std::string& path) {
  return FindByPathView(objects, path);
}

GameObject* GameObject::FindChild(const std::string& path) const { return FindByPath(children_, path); }

}  // namespace engine
