#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"

// A short sideways shake of a screen element, dying away, that says "no" to a tap. It returns the
// element exactly where it stood; a tap during a shake starts it over from the same place.
class UIShake : public engine::Component, public IUpdatable {
 public:
  static constexpr float DURATION = 0.35f;   // seconds
  static constexpr float AMPLITUDE = 18.0f;  // reference-canvas units at the start
  static constexpr float FREQUENCY = 14.0f;  // swings per second

  void Shake();
  bool shaking() const { return shaking_; }
  void ManagedUpdate() override;

 protected:
  void OnDisable() override;

 private:
  void Stop();

  glm::vec2 home_{0.0f};
  float elapsed_ = 0.0f;
  bool shaking_ = false;
};
