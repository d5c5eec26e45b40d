#pragma once
#include <glm/glm.hpp>
#include <string>

#include "app/replay/pointer.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace bot {

// The bot's finger: one mouse pointer, sent to the input devices and to the user interface the way
// the window sends them. Positions are screen pixels with the origin at the bottom left.
class BotHands {
 public:
  explicit BotHands(engine::Engine& engine) : engine_(engine) {}

  void Press(glm::vec2 at);
  void MoveTo(glm::vec2 at);
  void Release();
  bool pressed() const { return pressed_; }
  glm::vec2 position() const { return at_; }

  // Clicks the middle of `button`'s rectangle, if that is where a click lands on it (nothing in front).
  bool Click(const engine::GameObject& button);
  // Where a click on `object` would go, when it is shown and in front there.
  bool Reachable(const engine::GameObject& object, glm::vec2& at) const;

  // Told before (true) and after (false) each pointer event is sent: a benchmark counts what the
  // game does with a press apart from the bot's own thinking.
  void (*onSend)(bool before) = nullptr;

 private:
  void Send(replay::PointerKind kind, glm::vec2 at);

  engine::Engine& engine_;
  bool pressed_ = false;
  glm::vec2 at_{0.0f};
};

// The first object called `name` in `root`'s tree, itself included (the screen's layout may nest it).
const engine::GameObject* FindNamed(const engine::GameObject* root, const std::string& name);

}  // namespace bot
