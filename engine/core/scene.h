#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Engine;

// The objects of one loaded scene. Root objects belong to the scene; children to their parent.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex)
      : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return *engine_; }

  GameObject& CreateObject(const std::string& objectName);
  const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
  // First root (or descendant, with a "/" path from a root) of that name.
  GameObject* Find(const std::string& path) const;
  // Room for `count` more roots than there are now: objects that leave their parent for the root
  // in play (pooled shots, say) then take no allocation when they do.
  void ReserveRoots(std::size_t count) { roots_.reserve(roots_.size() + count); }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::unique_ptr<GameObject> Take(GameObject& root);
  void Adopt(std::unique_ptr<GameObject> root, int index = -1);

  Engine* engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds a scene's objects; registered under the scene's name.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
