/*
 * Runs one animation state machine on a game object: named parameters drive transitions, and the
 * current state supplies track poses and timed events. The setters only store values; nothing
 * moves until Advance, which takes at most one transition, moves the state's clock, writes the
 * pose and then sends the events passed on the way. State time is kept unwrapped, so exit times
 * and event times in looping states are compared without losing the cycle count. Receivers may
 * call back into the animator while events are being sent, so the event code checks after sending
 * whether its state still holds.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip.h"
#include "engine/core/animatable.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::anim {
namespace {

// A hitch of many seconds on a very short looping clip must not stall the frame.
constexpr double kMaxCyclesPerStep = 256.0;

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // parameters_ runs parallel to the controller's parameter list, and conditions and speed
  // parameters index straight into it, so the two must be replaced together. A null controller
  // leaves state_ at -1, which Advance treats as nothing to play.
  controller_ = std::move(controller);
  parameters_.clear();
  state_ = -1;
  stateTime_ = 0.0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) parameters_.push_back({p.defaultValue});
  Enter(controller_->defaultState(), 0.0f);
}

bool Animator::LoadController(const std::string& path) {
  AnimationSystem* system = engine().GetSystem<AnimationSystem>();
  auto c =
      system ? system->LoadController(engine().resources, path) : AnimatorController::Load(engine().resources, path);
  // A refused load leaves the current controller playing with its state and parameters untouched.
  if (!c) return false;
  SetController(std::move(c));
  return true;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // insert reports true only for a new key, so a mistake repeated on every frame logs one line per
  // animator. The key prefixes keep different kinds of problem with the same name apart.
  if (warned_.insert(key).second) Log::Warning("Animator on '" + gameObject().name() + "': " + message);
}

int Animator::Param(const std::string& name, ParameterType type) const {
  if (!controller_) return -1;
  const int i = controller_->FindParameter(name);
  if (i < 0) {
    WarnOnce("p:" + name, "parameter '" + name + "' does not exist in " + controller_->name());
    return -1;
  }
  if (controller_->parameters()[i].type != type) {
    WarnOnce("t:" + name, "parameter '" + name + "' is not a " + ParameterTypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger); i >= 0) parameters_[i].value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger); i >= 0) parameters_[i].value = 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Param(name, ParameterType::Bool); i >= 0) parameters_[i].value = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Param(name, ParameterType::Float); i >= 0) parameters_[i].value = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  // Values of all types share one float slot, so integers are exact only up to 16777216 in
  // magnitude.
  if (int i = Param(name, ParameterType::Int); i >= 0) parameters_[i].value = static_cast<float>(value);
}
bool Animator::GetBool(const std::string& name) const {
  const int i = Param(name, ParameterType::Bool);
  return i >= 0 && parameters_[i].value != 0.0f;
}
float Animator::GetFloat(const std::string& name) const {
  const int i = Param(name, ParameterType::Float);
  return i >= 0 ? parameters_[i].value : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const int i = Param(name, ParameterType::Int);
  return i >= 0 ? static_cast<int>(parameters_[i].value) : 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const int i = Param(name, ParameterType::Trigger);
  return i >= 0 && parameters_[i].value != 0.0f;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!controller_) return;
  const int i = controller_->FindState(state);
  if (i < 0) {
    WarnOnce("s:" + state, "state '" + state + "' does not exist in " + controller_->name());
    return;
  }
  // The fraction becomes seconds: 0.25 of a 2 s state starts at 0.5 s. Values above 1 are
  // accepted, and the pose changes only at the next Advance.
  Enter(i, std::max(0.0f, normalizedTime) * controller_->states()[i].length);
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return controller_ && state_ >= 0 ? controller_->states()[state_].name : kNone;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  return static_cast<float>(stateTime_ / controller_->states()[state_].length);
}

void Animator::Enter(int state, float seconds) {
  state_ = state;
  stateTime_ = seconds;
  // Counting entries also reveals a re-entry of the same state, which comparing state_ would miss.
  ++entries_;
}

float Animator::StateSpeed() const {
  const auto& st = controller_->states()[state_];
  float s = st.speed * speed;
  if (st.speedParameter >= 0) s *= parameters_[st.speedParameter].value;
  return std::max(0.0f, s);  // no reverse play: events would need a second rule
}

bool Animator::ExitTimeReached(const AnimatorController::Transition& t) const {
  // normalizedTime keeps growing in a loop, so an exit time of 0.75 stays reached in later cycles
  // too.
  return !t.hasExitTime || normalizedTime() >= t.exitTime;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  // A transition without conditions passes here and depends on its exit time alone.
  for (const auto& c : t.conditions) {
    const float v = parameters_[c.parameter].value;
    bool ok = false;
    switch (c.kind) {
      case ConditionKind::Trigger:
      case ConditionKind::If: ok = v != 0.0f; break;
      case ConditionKind::IfNot: ok = v == 0.0f; break;
      case ConditionKind::Greater: ok = v > c.threshold; break;
      case ConditionKind::Less: ok = v < c.threshold; break;
      case ConditionKind::Equals: ok = v == c.threshold; break;
      case ConditionKind::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransitions() {
  auto take = [this](const AnimatorController::Transition& t) {
    // Triggers are consumed only by the transition taken; one still waiting for its exit time
    // keeps its trigger set.
    for (const auto& c : t.conditions)
      if (c.kind == ConditionKind::Trigger) parameters_[c.parameter].value = 0.0f;
    Enter(t.to, 0.0f);
  };
  // Any-state transitions never re-enter the current state, or a held bool would pin it at its start.
  for (const auto& t : controller_->anyStateTransitions())
    if (t.to != state_ && ExitTimeReached(t) && ConditionsHold(t)) return take(t), true;
  for (const auto& t : controller_->states()[state_].transitions)
    if (ExitTimeReached(t) && ConditionsHold(t)) return take(t), true;
  return false;
}

void Animator::Advance(float deltaSeconds) {
  // The animation system walks a snapshot, so an animator switched off earlier in the same frame
  // still gets here and must be stopped.
  if (!controller_ || state_ < 0 || !isActiveAndEnabled()) return;
  // Transitions are tested before time moves, so an exit time reached during this step is acted on
  // at the next one. The state is looked up afterwards because this may change it.
  TryTransitions();
  const auto& st = controller_->states()[state_];
  const double step = static_cast<double>(deltaSeconds) * StateSpeed();
  double from = stateTime_;
  double to = from + std::max(0.0, step);
  bool includeEnd = false;
  // With length 1.0, a step from 0.9 by 0.2 stops at 1.0 and includes events placed exactly at the
  // end. The next step starts at 1.0 and fires nothing, so end events do not repeat.
  if (!st.loop) {
    if (from >= st.length)
      to = from = st.length;
    else if (to >= st.length)
      to = st.length, includeEnd = true;
  } else if ((to - from) / st.length > kMaxCyclesPerStep) {
    // Only the event window is shortened; the state time still advances in full, and events of the
    // skipped cycles are dropped.
    from = to - kMaxCyclesPerStep * st.length;
  }
  // Stored before any event fires, because a receiver may call Play and a later write would
  // overwrite its new start time.
  stateTime_ = to;
  ApplyPose();
  if (to > from || includeEnd) FireEvents(from, to, includeEnd);
}

bool Animator::FireEvents(double from, double to, bool includeEnd) {
  const auto& st = controller_->states()[state_];
  if (st.events.empty()) return true;
  const double length = st.length;
  const std::uint64_t entry = entries_;
  // With length 0.5 and a step from 0.4 to 1.1, cycles 0 to 2 are visited. An event at 0.2 then
  // falls at 0.2, 0.7 and 1.2, and only 0.7 fires.
  const double firstCycle = st.loop ? std::floor(from / length) : 0.0;
  const double lastCycle = st.loop ? std::floor(to / length) : 0.0;
  // The state's event list may not outlive a controller swap made by a receiver; keep it.
  const auto keep = controller_;
  for (double cycle = firstCycle; cycle <= lastCycle; cycle += 1.0) {
    for (const auto& e : st.events) {
      const double t = cycle * length + e.seconds;
      // The end is excluded so that two adjoining steps cannot both fire an event on their shared
      // boundary.
      if (t < from || t > to || (t == to && !includeEnd)) continue;
      SendEvent(e.function);
      if (entries_ != entry || controller_ != keep || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::SendEvent(const std::string& function) {
  bool handled = false;
  const Ref<Animator> self(this);
  // Walked in place, not copied (events fire every throw); receivers added by an event wait for the next.
  const auto& components = gameObject().components();
  const std::size_t count = components.size();
  // Indexing survives a reallocation of the list by a receiver, and the second bound covers
  // components removed meanwhile.
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    auto* r = dynamic_cast<EventReceiver*>(components[i].get());
    if (!r) continue;
    try {
      // The call stands before the || so that later receivers are still called once one has
      // handled the event.
      handled = r->ReceiveEvent(function) || handled;
    } catch (const std::exception& e) {
      handled = true;
      Log::Exception("Animation event '" + function + "' on '" + gameObject().name() + "': " + e.what());
    }
    if (!self || !isActiveAndEnabled()) return;
  }
  if (!handled) WarnOnce("e:" + function, "animation event '" + function + "' has no receiver");
}

void Animator::ApplyPose() {
  const auto& st = controller_->states()[state_];
  if (st.tracks.empty()) return;
  double seconds = stateTime_;
  if (st.loop) {
    // In a 2 s loop, a state time of 4 s gives remainder 0 and is posed at 2 s.
    seconds = std::fmod(stateTime_, static_cast<double>(st.length));
    // The last frame of a cycle shows the cycle's end, not the next one's start.
    if (seconds == 0.0 && stateTime_ > 0.0) seconds = st.length;
  }
  for (int i : ApplyTracks(gameObject(), st.tracks, static_cast<float>(seconds)))
    WarnOnce("k:" + st.name + std::to_string(i), "state '" + st.name + "' track " + std::to_string(i) + " ('" +
                                                     st.tracks[i].path + "' " + st.tracks[i].property +
                                                     ") finds no object or property");
}

void Animator::OnEnable() {
  if (auto* system = engine().GetSystem<AnimationSystem>())
    system->Register(*this);
  else
    WarnOnce("system", "the engine has no AnimationSystem; nothing will play");
}

void Animator::OnDisable() {
  if (auto* system = engine().GetSystem<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace engine::anim
