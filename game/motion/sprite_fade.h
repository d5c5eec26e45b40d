#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/lifecycle.h"

// Fades a sprite to opaque or transparent white over a time on the game clock.
class SpriteFade : public engine::Component, public IUpdatable {
 public:
  engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
  float startAlpha = 0.0f;
  std::uint8_t targetAlpha = 0;  // 0 or 1
  float startTime = 0.0f;
  float durationDecimal = 0.0f;  // 1 / duration in seconds

  // A fade started while another runs takes over from the alpha reached so far. The sprite's tint is
  // replaced by white at the first frame.
  void Appear(float pSecondsDuration);
  void Disappear(float pSecondsDuration);

  void ManagedUpdate() override;

 private:
  void Begin(float pSecondsDuration, std::uint8_t target);
};
