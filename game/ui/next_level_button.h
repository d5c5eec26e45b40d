#pragma once
#include "engine/core/component.h"

// The button that ends the island phase; dimmed, still and unpressable until enabled.
class NextLevelButton : public engine::Component {
 public:
  void Enable();
  void ClickButton();
};

// Draws the eye to the play box once, five seconds into the scene.
class PlayBoxUI : public engine::Component {
 public:
  static constexpr float PLAY_DELAY = 5.0f;
  void Play();

 protected:
  void Start() override;
};
