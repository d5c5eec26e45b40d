/*
 * Owns a scene's root objects and passes them in and out of the root list. Transform::SetParent
 * uses both halves: Take gives up a root that is getting a parent, and Adopt receives an object
 * that is losing one.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateObject(const std::string& objectName) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*engine_, this, objectName));
  GameObject& ref = *obj;
  roots_.push_back(std::move(obj));
  return ref;
}

GameObject* Scene::Find(const std::string& path) const { return FindByPath(roots_, path); }

std::unique_ptr<GameObject> Scene::Take(GameObject& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &root) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> root, int index) {
  struct Walk {
    // Descendants carry the scene pointer too, so the whole subtree is set, not just the root.
    static void Set(GameObject& g, Scene* s) {
      g.scene_ = s;
      for (auto& c : g.children_) Set(*c, s);
    }
  };
  Walk::Set(*root, this);
  // With 3 roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(root));
  else
    roots_.insert(roots_.begin() + index, std::move(root));
}

}  // namespace engine
