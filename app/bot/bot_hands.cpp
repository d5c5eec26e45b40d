#include "app/bot/bot_hands.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace bot {

void BotHands::Press(glm::vec2 at) {
  if (pressed_) Release();
  at_ = at;
  pressed_ = true;
  if (auto* input = engine_.GetSystem<engine::input::InputSystem>()) input->QueuePointerDown(at);
  if (auto* ui = engine_.GetSystem<engine::ui::EventSystem>()) ui->PointerDown(at);
}

void BotHands::MoveTo(glm::vec2 at) {
  if (at == at_) return;
  at_ = at;
  if (auto* input = engine_.GetSystem<engine::input::InputSystem>()) input->QueueMousePosition(at);
  if (auto* ui = engine_.GetSystem<engine::ui::EventSystem>()) ui->PointerMove(at);
}

void BotHands::Release() {
  if (!pressed_) return;
  pressed_ = false;
  if (auto* input = engine_.GetSystem<engine::input::InputSystem>()) input->QueuePointerUp(at_);
  if (auto* ui = engine_.GetSystem<engine::ui::EventSystem>()) ui->PointerUp(at_);
}

bool BotHands::Reachable(const engine::GameObject& object, glm::vec2& at) const {
  if (!object.activeInHierarchy()) return false;
  const auto* rt = object.GetComponent<engine::ui::RectTransform>();
  auto* ui = engine_.GetSystem<engine::ui::EventSystem>();
  if (!rt || !ui) return false;
  at = rt->screenRect().center();
  for (const engine::GameObject* hit = ui->Raycast(at); hit; hit = hit->parent())
    if (hit == &object) return true;
  return false;
}

const engine::GameObject* FindNamed(const engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  const auto& t = root->transform();
  for (int i = 0; i < t.childCount(); ++i)
    if (const auto* found = FindNamed(&t.GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

bool BotHands::Click(const engine::GameObject& button) {
  glm::vec2 at;
  if (!Reachable(button, at)) return false;
  Press(at);
  Release();
  return true;
}

}  // namespace bot
