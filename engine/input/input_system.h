#pragma once
#include <SDL2/SDL_events.h>

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/input/input_device.h"
#include "engine/input/input_state.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Ended, Canceled };
enum class MouseButton { Left, Right, Middle };

// The devices of the game and the delivery of their changes to the enabled input actions.
// Changes are queued — by the window (FeedSdlEvent), by scripts and tests (Queue*), by the
// on-screen stick (SetControlValue) — and applied one by one in the engine's Input phase, each
// followed by the actions' callbacks, so callbacks run on the main thread between frames and a
// press and release within one frame still make a performed and a canceled.
// Screen positions are pixels with the origin at the bottom left, as the cameras use them.
class InputSystem : public EngineSystem {
 public:
  InputSystem();
  void OnInput(Engine& engine) override;

  const std::shared_ptr<InputState>& state() const { return state_; }
  // "Mouse", "Keyboard", "Touchscreen", "Gamepad", "Joystick", "Pen", "XRController".
  const InputDevice* device(const std::string& layout) const;
  // The current value of a control, straight from its device ("<Mouse>/position").
  std::optional<ControlValue> ReadControl(const std::string& controlPath) const;
  glm::vec2 mousePosition() const;
  // The mouse or the primary touch, whichever moved last.
  glm::vec2 pointerPosition() const { return pointer_; }

  // Scripted input, applied in order at the next Input phase.
  void QueueMousePosition(glm::vec2 position);
  void QueueMouseDelta(glm::vec2 delta);
  void QueueScroll(glm::vec2 delta);
  void QueueMouseButton(MouseButton button, bool down);
  // Moves the mouse there and presses (releases) its left button, in one event.
  void QueuePointerDown(glm::vec2 position);
  void QueuePointerUp(glm::vec2 position);
  // Keys by control name: "w", "upArrow", "space", "escape", "enter", "digit1".
  void QueueKey(const std::string& key, bool down);
  void QueueTouch(int touchId, TouchPhase phase, glm::vec2 position);
  void QueueGamepadStick(bool left, glm::vec2 value);
  void QueueGamepadButton(const std::string& button, bool down);
  // Any control by path ("<Gamepad>/rightTrigger", "<XRController>/devicePosition"); false (logged) if none.
  bool QueueControl(const std::string& controlPath, ControlValue value);
  // For on-screen controls: drives a device control like the device itself would.
  void SetControlValue(const std::string& controlPath, glm::vec2 value);
  // One event from the window's SDL loop.
  void FeedSdlEvent(const SDL_Event& event);
  std::size_t queuedEvents() const { return queue_.size(); }

  // A touch ending this soon and this close to where it began is also a tap.
  static constexpr double kTapSeconds = 0.2;
  static constexpr float kTapRadius = 10.0f;

 private:
  enum class Space { Screen, Window, NormalizedWindow };
  struct Change {
    std::string control;
    ControlValue value{0.0f};
    int component = -1;  // -1: the whole value; 0, 1: only x or y
    bool accumulate = false;
  };
  struct Event {
    int device = -1;
    std::vector<Change> changes;
    Space space = Space::Screen;  // of the position changes
    float windowScale = 1.0f;
    bool isTouch = false;
    int touchId = 0;
    TouchPhase touchPhase = TouchPhase::Began;
    glm::vec2 touchPosition{0.0f};
  };

  void Queue(Event e) { queue_.push_back(std::move(e)); }
  // An event whose list of changes reuses the storage of one already applied.
  Event DeviceEvent(const char* layout);
  glm::vec2 ToScreen(glm::vec2 p, const Event& e) const;
  void Apply(Event& e);
  void ApplyTouch(const Event& e);
  void Set(int device, const std::string& control, ControlValue value, bool accumulate = false);
  void EvaluateAll();
  void ResetUntouchedAccumulators();
  void FeedSdlMouse(const SDL_Event& event);
  void FeedSdlController(const SDL_Event& event);
  void FeedSdlJoystick(const SDL_Event& event);

  std::shared_ptr<InputState> state_;
  std::vector<Event> queue_;
  // Kept between frames, so that queuing an event allocates nothing once warm.
  std::vector<Event> applying_;
  std::vector<std::vector<Change>> spareChanges_;
  std::vector<std::weak_ptr<InputAction>> evaluateSnapshot_;
  bool evaluating_ = false;
  std::set<std::pair<int, std::string>> accumulatedThisFrame_;
  std::set<std::pair<int, std::string>> accumulators_;
  glm::ivec2 screen_{540, 960};
  glm::vec2 pointer_{0.0f};
  std::array<std::optional<int>, kMaxTouches> touchIds_{};
  int primarySlot_ = -1;
  double primaryStart_ = 0.0;
  glm::vec2 primaryStartPosition_{0.0f};
  std::set<std::string> warned_;
};

}  // namespace engine::input
