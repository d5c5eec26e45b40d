#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace engine::ui {

bool CanvasGroup::SetAnimatedValue(const std::string& property, float value) {
  if (property != "alpha") return false;
  alpha = value;
  return true;
}

GroupState ApplyGroups(const GameObject& object, GroupState state) {
  for (auto* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    if (group->ignoreParentGroups) state = GroupState{};
    state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

GroupState InheritedGroupState(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = &object; g; g = g->parent()) chain.push_back(g);
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = ApplyGroups(**it, state);
  return state;
}

}  // namespace engine::ui
