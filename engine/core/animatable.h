#pragma once
#include <string>

namespace engine {

// A component whose values keyframe clips may drive by name ("localPosition.x", "color.a", "alpha").
class Animatable {
 public:
  virtual ~Animatable() = default;
  // False when the component has no property of that name.
  virtual bool SetAnimatedValue(const std::string& property, float value) = 0;
};

// A component that answers named events (animation events, "Shoot", "AnimationEnd").
class EventReceiver {
 public:
  virtual ~EventReceiver() = default;
  // True when the component has an operation of that name and ran it.
  virtual bool ReceiveEvent(const std::string& name) = 0;
};

}  // namespace engine
