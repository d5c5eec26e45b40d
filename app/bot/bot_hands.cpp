/*
 * Turns presses, moves and releases into pointer events and finds where an object can be clicked.
 * All events pass through Send, after pressed_ and at_ are updated, so code that runs during an
 * event sees the new state.
 */
#include "app/bot/bot_hands.h"

#include "app/replay/pointer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace bot {

void BotHands::Press(glm::vec2 at) {
  // Lifts the finger at its old place first, so that no second Down goes out without an Up
  // between.
  if (pressed_) Release();
  at_ = at;
  pressed_ = true;
  Send(replay::PointerKind::Down, at);
}

void BotHands::MoveTo(glm::vec2 at) {
  if (at == at_) return;
  at_ = at;
  Send(replay::PointerKind::Move, at);
}

void BotHands::Release() {
  if (!pressed_) return;
  pressed_ = false;
  Send(replay::PointerKind::Up, at_);
}

void BotHands::Send(replay::PointerKind kind, glm::vec2 at) {
  if (onSend) onSend(true);
  replay::SendPointer(engine_, kind, at);
  if (onSend) onSend(false);
}

bool BotHands::Reachable(const engine::GameObject& object, glm::vec2& at) const {
  if (!object.activeInHierarchy()) return false;
  const auto* rt = object.GetComponent<engine::ui::RectTransform>();
  auto* ui = engine_.GetSystem<engine::ui::EventSystem>();
  if (!rt || !ui) return false;
  at = rt->screenRect().center();
  // The ray may hit a child, such as a label on the button, so the parents are searched too.
  // Anything else in front does not lead up to the object, and the answer is false.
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
