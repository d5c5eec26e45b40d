#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "game/core/lifecycle.h"

// A squash-and-stretch wobble through absolute local scales; removes itself at the end.
class JellyAnimation : public engine::Component, public IUpdatable {
 public:
  static constexpr float SPEED = 7.25f;  // keys per second

  std::vector<glm::vec3> jellyScaleArray{
      {1.15f, 0.6f, 1.15f}, {0.9f, 1.1f, 0.9f}, {1.1f, 0.9f, 1.1f}, {0.95f, 1.05f, 0.95f}, {1.0f, 1.0f, 1.0f}};
  glm::vec3 currScale{1.0f};
  int currIndex = 0;
  float counter = 0.0f;
  std::function<void()> onJellyAnimationCompleted;

  // Starts from the object's current scale; with no keys it logs and stays idle.
  void StartJelly(std::function<void()> pOnJellyAnimationCompleted = nullptr);

  void ManagedUpdate() override;

 private:
  void Finish();
};
