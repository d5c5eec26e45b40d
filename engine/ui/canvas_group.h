#pragma once
#include <string>

#include "engine/core/animatable.h"
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Applies to its object and everything below: an alpha that multiplies theirs, and whether they
// take pointer events and can be operated.
class CanvasGroup : public Component, public Animatable {
 public:
  CanvasGroup();
  ~CanvasGroup() override;

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the groups above this one from applying here.
  bool ignoreParentGroups = false;

  // "alpha".
  bool SetAnimatedValue(const std::string& property, float value) override;
};

// What the enabled canvas groups on an object and above it leave for that object.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState InheritedGroupState(const GameObject& object);
// Folds one group into the state handed down to it (nothing when the group is disabled).
GroupState ApplyGroup(const CanvasGroup& group, GroupState state);
// Folds the groups of `object` itself into the state handed down from its parent.
GroupState ApplyGroups(const GameObject& object, GroupState fromParent);

}  // namespace engine::ui
