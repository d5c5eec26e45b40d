/*
 * Turns device readings into started, performed and canceled callbacks. Enabling an action
 * resolves its binding paths to controls, records their present values as a baseline and registers
 * it with the shared input state; Evaluate then re-reads those controls and moves the phase by the
 * strongest one, or reports control by control for pass-through. Callbacks run in the middle of
 * this and may disable the action, so its fields are written before firing and checked again
 * between started and performed. Assets own maps and maps share ownership of actions, while raw
 * back pointers let an action reach the asset's binding mask.
 */
#include "engine/input/input_action.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/input_system.h"

namespace engine::input {
namespace {

constexpr float kPressPoint = 0.5f;
// 0.375. The gap to the press point stops a trigger that hovers around 0.5 from firing repeatedly:
// at 0.4 a pressed button stays pressed, and an unpressed one stays unpressed.
constexpr float kReleasePoint = kPressPoint * 0.75f;

// The device number indexes state.devices directly, so it must come from a Resolve on the same
// state.
std::string Label(const InputState& state, int device, const std::string& path) {
  return "<" + state.devices[device].layout() + ">/" + path;
}

}  // namespace

const char* ActionTypeName(InputActionType type) {
  switch (type) {
    case InputActionType::Button: return "Button";
    case InputActionType::Value: return "Value";
    case InputActionType::PassThrough: return "PassThrough";
  }
  return "?";
}

// Compares whole segments between semicolons, so "Pad" does not match "Gamepad". With "A;B" the
// first pass tests "A" and moves start to 2, the second finds no further semicolon, tests "B" and
// stops.
bool InputBinding::InGroup(const std::string& group) const {
  std::size_t start = 0;
  while (start <= groups.size()) {
    const auto end = groups.find(';', start);
    const std::string g = groups.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (g == group) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

InputAction::InputAction(std::string name, InputActionType type, std::string valueType, bool initialStateCheck)
    : name_(std::move(name)), type_(type), valueType_(std::move(valueType)), initialStateCheck_(initialStateCheck) {}

InputAction::~InputAction() {
  // Unregisters by raw pointer, because shared_from_this no longer works once the last owner is
  // gone. The weak pointer covers an input state that was destroyed first.
  if (auto s = state_.lock()) s->Unregister(this);
}

void InputAction::AddBinding(InputBinding binding) {
  // An action in progress reports canceled here, and the later Enable takes a new baseline with
  // the added binding included.
  const bool wasEnabled = enabled_;
  Disable();  // the resolved sources point into the binding list
  bindings_.push_back(std::move(binding));
  if (wasEnabled) Enable();
}

// Tells ReadControl how to measure a reading. Any type name not listed, the empty one included,
// counts as a button.
ControlType InputAction::valueControlType() const {
  if (valueType_ == "Vector2") return ControlType::Vector2;
  if (valueType_ == "Vector3") return ControlType::Vector3;
  if (valueType_ == "Quaternion") return ControlType::Quaternion;
  if (valueType_ == "Axis") return ControlType::Axis;
  return ControlType::Button;
}

// The action must be owned by a shared_ptr, since registration uses shared_from_this.
void InputAction::Enable() {
  if (detached_) {
    Log::Warning("Input action '" + name_ + "' belongs to a disposed action set and cannot be enabled");
    return;
  }
  if (enabled_) return;
  Engine* engine = Engine::Current();
  InputSystem* system = engine ? engine->GetSystem<InputSystem>() : nullptr;
  // Set before the system check, so without an input system the action still counts as enabled but
  // has nothing to evaluate it.
  enabled_ = true;
  phase_ = InputActionPhase::Waiting;
  if (!system) {
    Log::Warning("Input action '" + name_ + "' enabled with no input system; it will stay at rest");
    return;
  }
  state_ = system->state();
  auto state = state_.lock();
  // Baseline reads the sources that Resolve builds, and registration comes last so that the action
  // is complete before it can be evaluated.
  Resolve(*state);
  Baseline(*state);
  // Value actions always ask for the initial check, so a stick already pushed when the action is
  // enabled is reported without waiting for it to move.
  state->Register(shared_from_this(), initialStateCheck_ || type_ == InputActionType::Value);
}

void InputAction::Disable() {
  if (!enabled_) return;
  // Taken before the phase is reset below. A pass-through action stays in Performed after its
  // first report, so it gets a canceled callback here too.
  const bool inProgress = IsInProgress();
  // Cleared before the callback fires, so a listener that calls Disable again returns at once, and
  // one that reads the action sees it at rest.
  enabled_ = false;
  if (auto s = state_.lock()) s->Unregister(this);
  value_ = ControlValue(0.0f);
  pressed_ = heldAtEnable_ = false;
  if (inProgress) {
    auto s = state_.lock();
    phase_ = InputActionPhase::Canceled;
    // The time is that of the last evaluation, or 0 when the input state is gone.
    Fire(InputActionPhase::Canceled, ControlValue(0.0f), "", s ? s->now : 0.0);
  }
  phase_ = InputActionPhase::Waiting;
}

void InputAction::Detach() {
  // The set is being destroyed, often from its owner's destructor: no callbacks any more.
  started.RemoveAllListeners();
  performed.RemoveAllListeners();
  canceled.RemoveAllListeners();
  // Disable still goes through its canceled path, which is why the listeners have to be dropped
  // first.
  Disable();
  detached_ = true;
  // Others may still hold the action through a shared_ptr, and the map it pointed to is going
  // away.
  map_ = nullptr;
}

// Rebuilds the sources from the bindings that pass the asset's mask. An action outside a map or
// asset has no mask and uses all its bindings.
void InputAction::Resolve(const InputState& state) {
  sources_.clear();
  const InputActionAsset* asset = map_ ? map_->asset() : nullptr;
  // The conditional makes a temporary copy of the mask, which the reference keeps alive until the
  // function returns.
  const auto& mask = asset ? asset->bindingMask() : std::optional<std::string>{};
  for (const auto& b : bindings_) {
    if (mask && !b.InGroup(*mask)) continue;
    Source s;
    s.binding = &b;
    auto resolve = [&](const std::string& path, std::vector<SourceControl>& into) {
      // One path can match several controls, for example on two gamepads, and each match becomes
      // its own entry.
      for (auto& [device, control] : state.Resolve(path))
        into.push_back({device, control, ControlValue(0.0f), Label(state, device, control)});
    };
    if (b.isComposite)
      for (const auto& [part, paths] : b.parts)
        for (const auto& p : paths) resolve(p, s.parts[part]);
    else
      resolve(b.path, s.controls);
    // A binding that matched no control is kept as well; it has nothing to read and so counts as
    // at rest.
    sources_.push_back(std::move(s));
  }
  // Room for the longest label now, so that a press in a frame of play copies without allocating.
  for (const auto& s : sources_) {
    for (const auto& c : s.controls) firingControl_.reserve(c.label.size());
    for (const auto& [part, controls] : s.parts)
      for (const auto& c : controls) firingControl_.reserve(c.label.size());
  }
}

// The state when enabled becomes the reference for changes; a button already held then is
// not a press (unless the action checks its initial state).
void InputAction::Baseline(const InputState& state) {
  Reading strongest;
  for (auto& s : sources_) {
    for (auto& c : s.controls) c.last = ReadControl(state, c).value;
    const Reading r = ReadSource(state, s);
    s.compositeLast = r.value;
    if (r.magnitude > strongest.magnitude) strongest = r;
  }
  // A trigger at 0.8 when enabled sets this flag, and Evaluate then ignores it until it falls
  // below 0.375. At 0.45 the flag stays clear, and a rise to 0.5 is a normal press.
  if (type_ == InputActionType::Button && !initialStateCheck_) heldAtEnable_ = strongest.magnitude >= kPressPoint;
}

// A control that cannot be read gives a zero value and magnitude but still carries its label. The
// label pointer leads into sources_, so a reading must not outlive the next Resolve.
InputAction::Reading InputAction::ReadControl(const InputState& state, const SourceControl& c) const {
  Reading r;
  if (auto reading = state.devices[c.device].Read(c.path)) {
    r.value = reading->value;
    // A two-axis reading is measured as a vector even for a button action, so a stick bound to a
    // button counts its push in both axes.
    r.magnitude = Magnitude(reading->type == ControlType::Vector2 ? ControlType::Vector2 : valueControlType(), r.value);
  }
  r.control = &c.label;
  return r;
}

const std::string& InputAction::Reading::label() const {
  // Static, because the function returns a reference and needs a string that outlives the call.
  static const std::string none;
  return control ? *control : none;
}

// A plain binding yields its strongest control. A composite builds a vector from its four parts
// and has no label, since several controls may contribute.
InputAction::Reading InputAction::ReadSource(const InputState& state, const Source& s) const {
  if (!s.binding->isComposite) {
    Reading best;
    for (const auto& c : s.controls) {
      Reading r = ReadControl(state, c);
      // The second condition takes the first control even when it is at rest, so the result has a
      // value and label. On a tie the earlier control stays.
      if (r.magnitude > best.magnitude || !best.control) best = r;
    }
    return best;
  }
  const bool digital = s.binding->mode != CompositeMode::Analog;
  auto part = [&](const char* name) {
    float v = 0.0f;
    auto it = s.parts.find(name);
    if (it == s.parts.end()) return v;
    // The strongest control drives a part, and a part without controls counts as 0. In the digital
    // modes 0.6 becomes 1 and 0.4 becomes 0.
    for (const auto& c : it->second) v = std::max(v, ReadControl(state, c).magnitude);
    return digital ? (v >= kPressPoint ? 1.0f : 0.0f) : v;
  };
  // Opposite parts cancel out: left and right held together give 0.
  glm::vec2 v(part("right") - part("left"), part("up") - part("down"));
  // Up and right give (1, 1), which becomes about (0.707, 0.707). The length test avoids
  // normalizing a zero vector when nothing is held or opposites cancel.
  if (s.binding->mode == CompositeMode::DigitalNormalized && glm::length(v) > 0.0f) v = glm::normalize(v);
  Reading r;
  r.value = ControlValue(v, 0.0f, 0.0f);
  r.magnitude = glm::length(v);
  return r;
}

void InputAction::Fire(InputActionPhase phase, const ControlValue& value, std::string_view control, double time) {
  auto& event = phase == InputActionPhase::Started     ? started
                : phase == InputActionPhase::Performed ? performed
                                                       : canceled;
  CallbackContext ctx{this, phase, value, control, time};
  try {
    event.Invoke(ctx);
  } catch (const std::exception& e) {
    Log::Exception("Input action '" + name_ + "' callback: " + e.what());
  }
}

void InputAction::EvaluatePassThrough(const InputState& state, bool initialCheck) {
  for (auto& s : sources_) {
    auto report = [&](ControlValue v, const std::string& control) {
      // Stored before firing, so a listener that asks the action itself sees the value being
      // reported.
      value_ = v;
      phase_ = InputActionPhase::Performed;
      Fire(InputActionPhase::Performed, v, control, state.now);
    };
    if (s.binding->isComposite) {
      const Reading r = ReadSource(state, s);
      // Baseline already stored the current value, so on an initial check nothing would differ.
      // The second condition reports a composite that is off rest anyway.
      if (r.value != s.compositeLast || (initialCheck && r.magnitude > 0.0f)) {
        s.compositeLast = r.value;
        report(r.value, r.label());
      }
    } else {
      for (auto& c : s.controls) {
        const Reading r = ReadControl(state, c);
        // Each control is compared with its own last value, so two controls changing in one event
        // give two reports, and a return to rest is reported too.
        if (r.value == c.last && !(initialCheck && r.magnitude > 0.0f)) continue;
        c.last = r.value;
        report(r.value, r.label());
      }
    }
    if (!enabled_) return;
  }
}

void InputAction::Evaluate(double time, bool initialCheck) {
  auto state = state_.lock();
  if (!state || !enabled_) return;
  auto keep = shared_from_this();  // a callback may dispose the set that owns this action
  // Kept in the shared state because Disable uses it as the time of a cancel.
  state->now = time;
  if (type_ == InputActionType::PassThrough) return EvaluatePassThrough(*state, initialCheck);

  Reading best;
  for (auto& s : sources_) {
    Reading r = ReadSource(*state, s);
    // On equal magnitudes the earlier binding wins. With everything at rest best stays empty, and
    // its label with it.
    if (r.magnitude > best.magnitude) best = r;
  }
  const ControlValue v = best.magnitude > 0.0f ? best.value : ControlValue(0.0f);
  if (type_ == InputActionType::Button) {
    // Updated even while a held button is being ignored, so reading the value shows the real
    // position although no press is reported.
    value_ = v;
    if (heldAtEnable_) {
      if (best.magnitude < kReleasePoint) heldAtEnable_ = false;
      // Returns on the release as well, so the earliest press comes with a later evaluation.
      return;
    }
    if (!pressed_ && best.magnitude >= kPressPoint) {
      pressed_ = true;
      phase_ = InputActionPhase::Started;
      firingControl_ = best.label();  // a callback may resolve the controls again
      const std::string_view control = firingControl_;
      Fire(InputActionPhase::Started, v, control, time);
      // Disable clears pressed_, so this also catches a started listener that disabled the action
      // and enabled it again. Performed must not follow in either case.
      if (!enabled_ || !pressed_) return;
      phase_ = InputActionPhase::Performed;
      Fire(InputActionPhase::Performed, v, control, time);
    } else if (pressed_ && best.magnitude < kReleasePoint) {
      pressed_ = false;
      phase_ = InputActionPhase::Canceled;
      // The value is the one at release: a trigger that drops to 0.3 cancels with 0.3, not 0.
      Fire(InputActionPhase::Canceled, v, best.label(), time);
      if (enabled_) phase_ = InputActionPhase::Waiting;
    }
    return;
  }
  // Value: started and performed on leaving rest, performed on every change, canceled back at rest.
  if (best.magnitude > 0.0f) {
    // Compared before value_ is overwritten. An event that leaves the winning value the same then
    // fires nothing.
    const bool changed = v != value_;
    value_ = v;
    if (phase_ == InputActionPhase::Waiting || phase_ == InputActionPhase::Canceled) {
      phase_ = InputActionPhase::Started;
      firingControl_ = best.label();  // a callback may resolve the controls again
      const std::string_view control = firingControl_;
      Fire(InputActionPhase::Started, v, control, time);
      // Disabling and enabling again in the listener leaves the phase at Waiting, so the phase
      // test catches what the enabled flag alone would miss.
      if (!enabled_ || phase_ != InputActionPhase::Started) return;
      phase_ = InputActionPhase::Performed;
      Fire(InputActionPhase::Performed, v, control, time);
    } else if (changed) {
      Fire(InputActionPhase::Performed, v, best.label(), time);
    }
  } else if (IsInProgress()) {
    value_ = ControlValue(0.0f);
    phase_ = InputActionPhase::Canceled;
    Fire(InputActionPhase::Canceled, value_, best.label(), time);
    if (enabled_) phase_ = InputActionPhase::Waiting;
  }
}

// --- maps and assets ---------------------------------------------------------------------------

InputActionMap::~InputActionMap() {
  for (auto& a : actions_) a->Detach();
}

// Names are not checked for duplicates, and FindAction returns the first match. The reference
// stays valid while the map or another owner holds the action.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string valueType,
                                       bool initialStateCheck) {
  auto a = std::make_shared<InputAction>(std::move(name), type, std::move(valueType), initialStateCheck);
  a->map_ = this;
  actions_.push_back(a);
  return *a;
}

std::shared_ptr<InputAction> InputActionMap::FindAction(const std::string& name, bool throwIfNotFound) const {
  for (auto& a : actions_)
    if (a->name() == name) return a;
  if (throwIfNotFound) {
    Log::Error("Input action map '" + name_ + "' has no action '" + name + "'");
    throw std::out_of_range("no input action '" + name + "' in map '" + name_ + "'");
  }
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
}
// A map with just one enabled action already counts as enabled.
bool InputActionMap::enabled() const {
  for (auto& a : actions_)
    if (a->enabled()) return true;
  return false;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
  // Each map has its own allocation, so references to it survive growth of the list.
  maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
  maps_.back()->asset_ = this;
  return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& name, bool throwIfNotFound) const {
  for (auto& m : maps_)
    if (m->name() == name) return m.get();
  if (throwIfNotFound) {
    Log::Error("Input action set '" + name_ + "' has no map '" + name + "'");
    throw std::out_of_range("no input action map '" + name + "' in '" + name_ + "'");
  }
  return nullptr;
}

std::shared_ptr<InputAction> InputActionAsset::FindAction(const std::string& nameOrPath, bool throwIfNotFound) const {
  // Splits at the first slash: "Player/Move" looks for "Move" in map "Player", and "A/B/C" for
  // "B/C" in "A".
  const auto slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    if (auto* m = FindActionMap(nameOrPath.substr(0, slash), throwIfNotFound))
      return m->FindAction(nameOrPath.substr(slash + 1), throwIfNotFound);
    return nullptr;
  }
  // The first map that has the name wins. The inner search does not throw, so a miss moves on to
  // the next map.
  for (auto& m : maps_)
    if (auto a = m->FindAction(nameOrPath)) return a;
  if (throwIfNotFound) {
    Log::Error("Input action set '" + name_ + "' has no action '" + nameOrPath + "'");
    throw std::out_of_range("no input action '" + nameOrPath + "' in '" + name_ + "'");
  }
  return nullptr;
}

// Returns a snapshot that shares ownership, so callers can run callbacks while walking it.
std::vector<std::shared_ptr<InputAction>> InputActionAsset::AllActions() const {
  std::vector<std::shared_ptr<InputAction>> out;
  for (auto& m : maps_) out.insert(out.end(), m->actions().begin(), m->actions().end());
  return out;
}

int InputActionAsset::FindControlSchemeIndex(const std::string& name) const {
  for (std::size_t i = 0; i < schemes_.size(); ++i)
    if (schemes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void InputActionAsset::SetBindingMask(std::optional<std::string> group) {
  // Stored first, because Resolve reads the mask during the Enable below. Disabled actions pick it
  // up when they are next enabled.
  bindingMask_ = std::move(group);
  // Enabled actions take the new set of bindings at once.
  for (auto& a : AllActions())
    if (a->enabled()) {
      // An action in progress reports canceled, and a button still held then needs a release
      // before it can start again, unless it checks its initial state.
      a->Disable();
      a->Enable();
    }
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

}  // namespace engine::input
