/*
 * Links a component to its owner's engine: switching it on or off reaches the engine, and timers
 * and routines go to the scheduler under this component. The accessors and timer calls use owner_
 * unchecked, so they need an owner first.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  if (owner_ && registryIndex_ >= 0) owner_->engine().Unregister(*this);
}

// Runs when a subclass has no override and leaves a mark of that in idle_. An override that calls
// the base sets the mark too.
void Component::Update() { idle_ |= CallbackBit(FrameCallback::Update); }
void Component::FixedUpdate() { idle_ |= CallbackBit(FrameCallback::FixedUpdate); }
void Component::LateUpdate() { idle_ |= CallbackBit(FrameCallback::LateUpdate); }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const Time& Component::time() const { return owner_->engine().time; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so code run from there already sees the new state.
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled)
    engine().Activate(*this);
  else
    engine().Deactivate(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view name, std::function<void()> fn, float seconds) {
  // The due time is absolute: 2 seconds asked at time 10 means 12. The -1 stands in for a repeat
  // interval.
  engine().scheduler().Invoke(*this, name, std::move(fn), engine().time.time + seconds, -1.0);
}

void Component::InvokeRepeating(std::string_view name, std::function<void()> fn, float seconds, float interval) {
  engine().scheduler().Invoke(*this, name, std::move(fn), engine().time.time + seconds, interval);
}

// A null name means every pending call of this component.
void Component::CancelInvoke() { engine().scheduler().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& name) { engine().scheduler().CancelInvoke(*this, &name); }
bool Component::IsInvoking(const std::string& name) const { return engine().scheduler().IsInvoking(*this, name); }

RoutineId Component::StartRoutine(Routine routine) {
  if (!isActiveAndEnabled()) return 0;  // an inactive owner could never be resumed
  return engine().scheduler().Start(*this, std::move(routine), engine().time, engine().currentPhase());
}

void Component::StopRoutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopAllRoutines() { engine().scheduler().StopAll(*this); }

}  // namespace engine
