#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Calls ManagedAwake() on `objs` in list order at scene creation, then removes itself.
// The list order is the initialisation order of the scene's singletons.
class AwakeManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objs;

 protected:
  void Awake() override;
};

// Calls ManagedStart() on `objs` in list order when the scene starts, then removes itself.
class StartManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objs;

 protected:
  void Start() override;
};
