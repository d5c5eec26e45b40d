#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine::anim {

// What a controller file says, before anything is built from it. The parser fills defaults and
// validates; a file that fails is refused whole with a log line naming the file and the field.

enum class ParameterType { Float, Int, Bool, Trigger };
// The name a controller file gives the type ("float", "int", "bool", "trigger").
const char* ParameterTypeName(ParameterType type);

struct ParameterSettings {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class ConditionKind { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

struct ConditionSettings {
  ConditionKind kind = ConditionKind::Trigger;
  std::string parameter;
  float threshold = 0.0f;
};

struct TransitionSettings {
  std::string to;
  std::vector<ConditionSettings> conditions;
  // Normalized time of the source state from which the transition may be taken; none: at any time.
  std::optional<float> exitTime;
};

struct EventSettings {
  std::string function;
  float seconds = 0.0f;  // into the clip; a normalized time in the file is converted on parse
};

struct KeySettings {
  float time = 0.0f;  // seconds into the clip
  float value = 0.0f;
};

struct TrackSettings {
  std::string path;      // "/"-separated child path from the animator's object; empty: the object itself
  std::string property;  // "localPosition.x", "localEulerAngles.z", "localScale.y", or a component's ("color.a")
  std::vector<KeySettings> keys;
};

struct StateSettings {
  std::string name;
  float length = 1.0f;  // seconds of one cycle at speed 1
  bool loop = false;
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter multiplying the speed; empty: none
  std::vector<EventSettings> events;
  std::vector<TrackSettings> tracks;
  std::vector<TransitionSettings> transitions;
};

struct ControllerSettings {
  std::string name;
  std::vector<ParameterSettings> parameters;
  std::vector<StateSettings> states;
  std::vector<TransitionSettings> anyStateTransitions;
  std::string defaultState;  // empty in the file: the first state
};

// Parses and validates a controller file. `fileName` names it in the log lines; `problems`, when
// given, also receives the line of a refusal.
std::optional<ControllerSettings> ParseControllerSettings(const std::string& text, const std::string& fileName,
                                                          std::vector<std::string>* problems = nullptr);

}  // namespace engine::anim
