#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/controller_settings.h"

namespace engine {
class Resources;
}

namespace engine::anim {

// A validated controller with every name resolved to an index; shared, read-only, by the
// animators that play it. Each animator keeps its own parameter values and state.
class AnimatorController {
 public:
  struct Condition {
    ConditionKind kind;
    int parameter;
    float threshold;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
  };
  struct State {
    std::string name;
    float length;
    bool loop;
    float speed;
    int speedParameter;                 // -1: none
    std::vector<EventSettings> events;  // sorted by time
    std::vector<TrackSettings> tracks;
    std::vector<Transition> transitions;
  };

  // From settings that ParseControllerSettings accepted.
  static std::shared_ptr<const AnimatorController> Build(const ControllerSettings& settings);
  // "Animations/Throw" from the content folder; null (and a log line naming the file and field) when refused.
  static std::shared_ptr<const AnimatorController> Load(const Resources& resources, const std::string& path);
  static std::shared_ptr<const AnimatorController> FromText(const std::string& text, const std::string& fileName);

  const std::string& name() const { return name_; }
  const std::vector<ParameterSettings>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;

 private:
  std::string name_;
  std::vector<ParameterSettings> parameters_;
  std::vector<State> states_;
  std::vector<Transition> anyState_;
  int defaultState_ = 0;
};

}  // namespace engine::anim
