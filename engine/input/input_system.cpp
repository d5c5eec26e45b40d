/*
 * Queues input changes and applies them to the devices once a frame, evaluating the enabled
 * actions after each event. The Queue methods only build events; OnInput takes the whole queue,
 * and Apply or ApplyTouch writes the values through Set. Devices and action lists live in the
 * shared InputState, and events refer to a device by its index there. Motion such as the mouse
 * delta sums up within a frame and falls back to zero in the first later frame that brings none.
 * Callbacks may queue input or change the enabled actions while a pass runs, which is why the
 * lists are swapped, moved or copied before they are walked.
 */
#include "engine/input/input_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_action.h"

namespace engine::input {

InputSystem::InputSystem() : state_(std::make_shared<InputState>()) {
  // Events and the accumulator sets store positions in this list, so it must not be reordered
  // while any are held.
  state_->devices = {MakeMouse(),    MakeKeyboard(), MakeTouchscreen(), MakeGamepad(),
                     MakeJoystick(), MakePen(),      MakeXRController()};
  // Room for a busy frame's events from the start: a frame with more of them than any before would
  // otherwise grow these lists in play.
  constexpr std::size_t kEventsAFrame = 16, kChangesAnEvent = 4;
  queue_.reserve(kEventsAFrame);
  applying_.reserve(kEventsAFrame);
  // Sixteen real lists, not just room for them, so that DeviceEvent has storage to hand out from
  // the first frame.
  spareChanges_.resize(kEventsAFrame);
  for (auto& changes : spareChanges_) changes.reserve(kChangesAnEvent);
  spareChanges_.reserve(2 * kEventsAFrame);
  evaluateSnapshot_.reserve(64);  // every enabled action, the windows' own included
}

const InputDevice* InputSystem::device(const std::string& layout) const {
  const int i = state_->FindDevice(layout);
  return i >= 0 ? &state_->devices[i] : nullptr;
}

std::optional<ControlValue> InputSystem::ReadControl(const std::string& controlPath) const {
  auto found = state_->Resolve(controlPath);
  // A path that names several controls reads the first one Resolve found.
  if (found.empty()) return std::nullopt;
  auto reading = state_->devices[found[0].first].Read(found[0].second);
  return reading ? std::optional<ControlValue>(reading->value) : std::nullopt;
}

// Dereferenced without a test because the mouse layout has a "position".
glm::vec2 InputSystem::mousePosition() const { return glm::vec2(*ReadControl("<Mouse>/position")); }

InputSystem::Event InputSystem::DeviceEvent(const char* layout) {
  Event e;
  // With a null layout the device stays -1 and the caller has to fill it in before queuing.
  e.device = layout ? state_->FindDevice(layout) : -1;
  if (!spareChanges_.empty()) {
    e.changes = std::move(spareChanges_.back());
    spareChanges_.pop_back();
  }
  return e;
}

void InputSystem::QueueMousePosition(glm::vec2 position) {
  Event e = DeviceEvent("Mouse");
  e.changes.push_back({"position", ControlValue(position, 0, 0)});
  Queue(std::move(e));
}
void InputSystem::QueueMouseDelta(glm::vec2 delta) {
  Event e = DeviceEvent("Mouse");
  // The last two fields say: the whole value, and add to what this frame already brought.
  e.changes.push_back({"delta", ControlValue(delta, 0, 0), -1, true});
  Queue(std::move(e));
}
void InputSystem::QueueScroll(glm::vec2 delta) {
  Event e = DeviceEvent("Mouse");
  e.changes.push_back({"scroll", ControlValue(delta, 0, 0), -1, true});
  Queue(std::move(e));
}
void InputSystem::QueueMouseButton(MouseButton button, bool down) {
  // Indexed by MouseButton, so the order must follow that enum.
  static const char* const names[] = {"leftButton", "rightButton", "middleButton"};
  Event e = DeviceEvent("Mouse");
  e.changes.push_back({names[static_cast<int>(button)], Scalar(down ? 1.0f : 0.0f)});
  if (button == MouseButton::Left) e.changes.push_back({"press", Scalar(down ? 1.0f : 0.0f)});
  Queue(std::move(e));
}
void InputSystem::QueuePointerDown(glm::vec2 position) {
  Event e = DeviceEvent("Mouse");
  // All three changes share one event, so actions are evaluated once, after the pointer has moved
  // and the button is down.
  e.changes = {{"position", ControlValue(position, 0, 0)}, {"leftButton", Scalar(1.0f)}, {"press", Scalar(1.0f)}};
  Queue(std::move(e));
}
void InputSystem::QueuePointerUp(glm::vec2 position) {
  Event e = DeviceEvent("Mouse");
  e.changes = {{"position", ControlValue(position, 0, 0)}, {"leftButton", Scalar(0.0f)}, {"press", Scalar(0.0f)}};
  Queue(std::move(e));
}
void InputSystem::QueueKey(const std::string& key, bool down) {
  Event e = DeviceEvent("Keyboard");
  // "anyKey" is refused because Apply overwrites it after each keyboard event.
  if (!state_->devices[e.device].Find(key) || key == "anyKey") {
    // insert reports true only the first time, which limits the warning to one for each key name.
    if (warned_.insert("key:" + key).second) Log::Warning("Input: the keyboard has no key '" + key + "'");
    return;
  }
  e.changes.push_back({key, Scalar(down ? 1.0f : 0.0f)});
  Queue(std::move(e));
}
// The finger gets its slot in ApplyTouch, not here, since earlier events in the queue may still
// take or free slots.
void InputSystem::QueueTouch(int touchId, TouchPhase phase, glm::vec2 position) {
  Event e = DeviceEvent("Touchscreen");
  e.isTouch = true;
  e.touchId = touchId;
  e.touchPhase = phase;
  e.touchPosition = position;
  Queue(std::move(e));
}
void InputSystem::QueueGamepadStick(bool left, glm::vec2 value) {
  QueueControl(left ? "<Gamepad>/leftStick" : "<Gamepad>/rightStick", ControlValue(value, 0, 0));
}
void InputSystem::QueueGamepadButton(const std::string& button, bool down) {
  QueueControl("<Gamepad>/" + button, Scalar(down ? 1.0f : 0.0f));
}

bool InputSystem::QueueControl(const std::string& controlPath, ControlValue value) {
  const auto slash = controlPath.find('/');
  const std::string head = slash == std::string::npos ? "" : controlPath.substr(0, slash);
  const int device = head.size() > 2 && head.front() == '<' && head.back() == '>'
                         ? state_->FindDevice(head.substr(1, head.size() - 2))
                         : -1;
  const std::string control = slash == std::string::npos ? "" : controlPath.substr(slash + 1);
  // Find knows stored controls only, so a derived part such as "<Gamepad>/dpad/left" is rejected;
  // drive "dpad" instead.
  if (device < 0 || !state_->devices[device].Find(control)) {
    if (warned_.insert("path:" + controlPath).second) Log::Error("Input: no device control '" + controlPath + "'");
    return false;
  }
  Event e = DeviceEvent(nullptr);
  e.device = device;
  e.changes.push_back({control, value});
  Queue(std::move(e));
  return true;
}

void InputSystem::SetControlValue(const std::string& controlPath, glm::vec2 value) {
  QueueControl(controlPath, ControlValue(value, 0.0f, 0.0f));
}

glm::vec2 InputSystem::ToScreen(glm::vec2 p, const Event& e) const {
  switch (e.space) {
    case Space::Screen: return p;
    // Scale first, then flip, as the screen height is in pixels: at scale 2 and height 960, window
    // point (100, 80) becomes (200, 800).
    case Space::Window: return {p.x * e.windowScale, static_cast<float>(screen_.y) - p.y * e.windowScale};
    // On a 540 by 960 screen, (0.25, 0.25) becomes (135, 720).
    case Space::NormalizedWindow: return {p.x * screen_.x, (1.0f - p.y) * screen_.y};
  }
  return p;
}

void InputSystem::Set(int device, const std::string& control, ControlValue value, bool accumulate) {
  Control* c = state_->devices[device].Find(control);
  if (!c) return;
  if (accumulate) {
    const auto key = std::make_pair(device, control);
    // Unlike the set for this frame, this one is not cleared; it tells ResetUntouchedAccumulators
    // which controls to bring back to zero.
    accumulators_.insert(key);
    // Motion adds up within a frame and starts over in the next one.
    if (!accumulatedThisFrame_.insert(key).second) value += c->value;
  }
  c->value = value;
}

void InputSystem::Apply(Event& e) {
  if (e.isTouch) return ApplyTouch(e);
  InputDevice& d = state_->devices[e.device];
  for (Change& ch : e.changes) {
    Control* c = d.Find(ch.control);
    if (!c) continue;
    // Deltas and scroll are left alone: converting them as points would add the screen height.
    if (c->type == ControlType::Vector2 && ch.control == "position") {
      const glm::vec2 p = ToScreen(glm::vec2(ch.value), e);
      ch.value = ControlValue(p, 0, 0);
      if (d.layout() == "Mouse") pointer_ = p;
    }
    ControlValue v = ch.value;
    // Only the named component is taken over: a stick at (0.2, 0.5) given x = 0.7 becomes (0.7,
    // 0.5).
    if (ch.component >= 0) {
      v = c->value;
      v[ch.component] = ch.value[ch.component];
    }
    Set(e.device, ch.control, v, ch.accumulate);
  }
  if (d.layout() == "Keyboard") {
    bool any = false;
    // "anyKey" is left out of its own sum, or once set it would hold itself down.
    for (const Control& c : d.controls()) any = any || (c.name != "anyKey" && c.value.x > 0.5f);
    Set(e.device, "anyKey", Scalar(any ? 1.0f : 0.0f));
  }
}

void InputSystem::ApplyTouch(const Event& e) {
  const int dev = e.device;
  const glm::vec2 p = ToScreen(e.touchPosition, e);
  int slot = -1;
  for (int i = 0; i < kMaxTouches; ++i)
    if (touchIds_[i] == e.touchId) slot = i;
  if (e.touchPhase == TouchPhase::Began && slot < 0) {
    for (int i = 0; i < kMaxTouches && slot < 0; ++i)
      if (!touchIds_[i]) slot = i;
    if (slot < 0) return;  // more fingers than slots: the extra one is not seen
    // A touch becomes primary only when no other finger is down. After the primary lifts, the
    // remaining fingers don't inherit the role.
    bool othersDown = primarySlot_ >= 0;
    for (int i = 0; i < kMaxTouches; ++i) othersDown = othersDown || (i != slot && touchIds_[i]);
    touchIds_[slot] = e.touchId;
    if (!othersDown) {
      primarySlot_ = slot;
      primaryStart_ = state_->now;
      primaryStartPosition_ = p;
    }
  }
  if (slot < 0) return;  // moves and ends of a touch that never began
  const std::string t = "touch" + std::to_string(slot) + "/";
  const InputDevice& d = state_->devices[dev];
  // The old position must be read before Set overwrites it below.
  const glm::vec2 before(d.Find(t + "position")->value);
  const bool began = e.touchPhase == TouchPhase::Began;
  const bool down = began || e.touchPhase == TouchPhase::Moved;
  // A new touch has no motion yet; the slot may still hold the position of the finger that used it
  // before.
  const glm::vec2 delta = began ? glm::vec2(0.0f) : p - before;
  Set(dev, t + "position", ControlValue(p, 0, 0));
  Set(dev, t + "delta", ControlValue(delta, 0, 0), true);
  Set(dev, t + "press", Scalar(down ? 1.0f : 0.0f));
  if (slot == primarySlot_) {
    pointer_ = p;
    Set(dev, "primaryTouch/position", ControlValue(p, 0, 0));
    Set(dev, "position", ControlValue(p, 0, 0));
    Set(dev, "primaryTouch/delta", ControlValue(delta, 0, 0), true);
    Set(dev, "primaryTouch/press", Scalar(down ? 1.0f : 0.0f));
    Set(dev, "press", Scalar(down ? 1.0f : 0.0f));
  }
  if (down) return;
  // Freed only after the final position and release were written, so the slot can serve the next
  // finger.
  touchIds_[slot].reset();
  if (slot != primarySlot_) return;
  primarySlot_ = -1;
  // The tiny margin absorbs rounding in the time difference. A canceled touch is no tap, however
  // short.
  const bool tap = e.touchPhase == TouchPhase::Ended && state_->now - primaryStart_ <= kTapSeconds + 1e-9 &&
                   glm::length(p - primaryStartPosition_) <= kTapRadius;
  if (!tap) return;
  // A tap is a press of the tap control at the lift, released again at once.
  EvaluateAll();
  Set(dev, "primaryTouch/tap", Scalar(1.0f));
  EvaluateAll();
  // No pass is needed here: OnInput evaluates right after Apply returns, and that pass sees the
  // release.
  Set(dev, "primaryTouch/tap", Scalar(0.0f));
}

void InputSystem::EvaluateAll() {
  // A copy, since a callback may enable or disable actions; the outermost pass keeps its storage.
  std::vector<std::weak_ptr<InputAction>> nested;
  // A callback can lead back here while the outer loop walks evaluateSnapshot_; refilling that
  // list would break the loop, so the inner pass uses its own.
  auto& snapshot = evaluating_ ? nested : evaluateSnapshot_;
  const bool outermost = !evaluating_;
  evaluating_ = true;
  snapshot.assign(state_->enabled.begin(), state_->enabled.end());
  // An action destroyed during the pass is skipped, but one merely disabled is still in the copy
  // and still gets its call.
  for (const auto& w : snapshot)
    if (auto a = w.lock()) a->Evaluate(state_->now, false);
  if (outermost) {
    snapshot.clear();
    evaluating_ = false;
  }
}

void InputSystem::ResetUntouchedAccumulators() {
  bool changed = false;
  for (const auto& [device, control] : accumulators_) {
    // Motion that arrived this frame stays readable until the next Input phase.
    if (accumulatedThisFrame_.count({device, control})) continue;
    Control* c = state_->devices[device].Find(control);
    if (c && c->value != Scalar(0.0f)) {
      c->value = Scalar(0.0f);
      changed = true;
    }
  }
  accumulatedThisFrame_.clear();
  // One pass after all the resets, so actions don't see some motion controls cleared and others
  // not.
  if (changed) EvaluateAll();
}

void InputSystem::OnInput(Engine& engine) {
  // Set before any event is applied, because ToScreen flips and scales by it.
  screen_ = {engine.screen.width, engine.screen.height};
  state_->now = engine.time.realtimeSinceStartup;
  // Taken out of the state first, so a check registered by one of these callbacks waits for the
  // next frame.
  auto checks = std::move(state_->initialChecks);
  state_->initialChecks.clear();
  for (const auto& w : checks)
    if (auto a = w.lock()) a->Evaluate(state_->now, true);
  accumulatedThisFrame_.clear();
  // Events queued by the callbacks below wait for the next frame.
  applying_.swap(queue_);
  // A pass after each event keeps a press and a release in the same frame apart.
  for (Event& e : applying_) {
    Apply(e);
    EvaluateAll();
  }
  for (Event& e : applying_) {
    // clear keeps the capacity, which is what DeviceEvent hands out again.
    e.changes.clear();
    spareChanges_.push_back(std::move(e.changes));
  }
  applying_.clear();
  ResetUntouchedAccumulators();
}

}  // namespace engine::input
