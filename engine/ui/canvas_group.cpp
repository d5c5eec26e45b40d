/*
 * Folds canvas groups into one state of alpha, interactability and raycast blocking, working from
 * the root down to an object. InheritedGroupState recurses to the top, then ApplyGroups and
 * ApplyGroup combine each level on the way back.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/component_revision.h"

namespace engine::ui {

CanvasGroup::CanvasGroup() { NoteComponentMadeOrDestroyed(); }
CanvasGroup::~CanvasGroup() { NoteComponentMadeOrDestroyed(); }

bool CanvasGroup::SetAnimatedValue(const std::string& property, float value) {
  if (property != "alpha") return false;
  alpha = value;
  return true;
}

// Alphas multiply, so 0.5 inside 0.5 leaves 0.25, while a flag that is off stays off further down.
// Ignoring parents resets all three before this group's own values apply.
GroupState ApplyGroup(const CanvasGroup& group, GroupState state) {
  if (!group.enabled()) return state;
  if (group.ignoreParentGroups) state = GroupState{};
  state.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
  state.interactable = state.interactable && group.interactable;
  state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
  return state;
}

GroupState ApplyGroups(const GameObject& object, GroupState state) {
  for (const auto& owned : object.components())
    if (auto* group = dynamic_cast<CanvasGroup*>(owned.get())) state = ApplyGroup(*group, state);
  return state;
}

GroupState InheritedGroupState(const GameObject& object) {
  // Root first, by recursion: the chain is short and this runs for every canvas every frame.
  const GroupState above = object.parent() ? InheritedGroupState(*object.parent()) : GroupState{};
  return ApplyGroups(object, above);
}

}  // namespace engine::ui
