#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine::anim {

enum class AnimatorUpdateMode { Scaled, Unscaled };

// Plays one controller on its object. Switching the component off (SetEnabled(false)) freezes it:
// no time passes, no transition is taken and no event fires until it is switched on again.
// Events call ReceiveEvent on every EventReceiver component of the object, in component order.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

  // Starts over in the default state with the parameters' default values.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Loads "Animations/Name" through the engine's resources; false (logged) when refused.
  bool LoadController(const std::string& path);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;
  float speed = 1.0f;  // multiplies every state's speed

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  // Whether a trigger is set and not yet consumed.
  bool IsTriggerSet(const std::string& name) const;

  // Jumps to a state at once, at `normalizedTime` of its cycle. Unknown names are logged and ignored.
  void Play(const std::string& state, float normalizedTime = 0.0f);
  const std::string& currentStateName() const;
  bool IsInState(const std::string& state) const { return currentStateName() == state; }
  // Cycles played in the current state (1.5: half-way through the second cycle).
  float normalizedTime() const;
  float stateSeconds() const { return stateTime_; }

  // One step of `deltaSeconds` (the animation system calls it with the frame time of updateMode).
  void Advance(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    float value = 0.0f;
  };
  int Param(const std::string& name, ParameterType type) const;
  float StateSpeed() const;
  bool TryTransitions();
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  bool ExitTimeReached(const AnimatorController::Transition& t) const;
  void Enter(int state, float seconds);
  // Fires the events whose time lies in [from, to) of unwrapped state time; false when an event
  // switched the animator off, destroyed it or moved it to another state.
  bool FireEvents(double from, double to, bool includeEnd);
  void SendEvent(const std::string& function);
  void ApplyPose();
  void WarnOnce(const std::string& key, const std::string& message) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Parameter> parameters_;
  int state_ = -1;
  double stateTime_ = 0.0;     // seconds of unwrapped state time
  std::uint64_t entries_ = 0;  // counts state entries, so an event can tell it moved the animator
  mutable std::set<std::string> warned_;
};

}  // namespace engine::anim
