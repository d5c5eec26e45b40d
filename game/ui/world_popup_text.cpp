#include "game/ui/world_popup_text.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/core/singleton.h"
#include "game/ui/world_popup_text_manager.h"

void WorldPopUpText::Spawn(glm::vec3 pPos, const std::string& pText, glm::vec4 pColor) {
  transform().SetPosition(pPos);
  auto& t = Require(txt, "txt", "WorldPopUpText.Spawn");
  t.text = pText;
  t.color = pColor;
  gameObject().SetActive(true);
}

void WorldPopUpText::ResetMeEvent() {
  gameObject().SetActive(false);
  WorldPopUpTextManager::ResetText(this);
}

bool WorldPopUpText::ReceiveEvent(const std::string& name) {
  if (name != "ResetMeEvent") return false;
  ResetMeEvent();
  return true;
}

void WorldPopUpText::OnEnable() {
  // An animator keeps its place while its object is inactive; a reused text has to start over,
  // or its animation would stay at the end and never hand the text back.
  auto* animator = GetComponent<engine::anim::Animator>();
  if (!animator || !animator->controller()) return;
  const auto& controller = *animator->controller();
  if (controller.defaultState() >= 0 && controller.defaultState() < static_cast<int>(controller.states().size()))
    animator->Play(controller.states()[controller.defaultState()].name);
}
