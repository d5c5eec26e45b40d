/*
 * Blends a sprite's alpha from its value at the start towards 0 or 1, using the game clock. Appear
 * and Disappear differ only in the target they hand to Begin, which records the start and
 * registers for updates. ManagedUpdate works out the progress from the start time, so no per-frame
 * sum builds up.
 */
#include "game/motion/sprite_fade.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

void SpriteFade::Appear(float pSecondsDuration) { Begin(pSecondsDuration, 1); }

void SpriteFade::Disappear(float pSecondsDuration) { Begin(pSecondsDuration, 0); }

void SpriteFade::Begin(float pSecondsDuration, std::uint8_t target) {
  auto& sprite =
      Require(spriteRenderer, "spriteRenderer", target ? "OrviSpriteFade.Appear" : "OrviSpriteFade.Disapper");
  // Stored as a rate so that an update only multiplies: 0.5 s gives 2, and 0.25 s later the
  // progress is 0.5.
  durationDecimal = 1.0f / pSecondsDuration;
  startTime = static_cast<float>(time().time);
  startAlpha = sprite.color.a;
  targetAlpha = target;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void SpriteFade::ManagedUpdate() {
  if (!spriteRenderer) {
    if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
    engine::Log::Error("OrviSpriteFade on '" + gameObject().name() + "': spriteRenderer is gone; the fade stops");
    return;
  }
  const float now = static_cast<float>(time().time);
  // A duration of 0 or less (an infinite or negative rate) ends the fade at once instead of never.
  float t = 1.0f;
  if (std::isfinite(durationDecimal) && durationDecimal > 0.0f) {
    t = (now - startTime) * durationDecimal;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  }
  const float target = static_cast<float>(targetAlpha);
  if (t >= 1.0f) {
    // Writes the target alpha itself, so the fade ends on exactly 0 or 1.
    spriteRenderer->color = glm::vec4(1.0f, 1.0f, 1.0f, target);
    if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
    return;
  }
  // From alpha 0.4 towards 1, a progress of 0.5 gives 0.7.
  spriteRenderer->color = glm::vec4(1.0f, 1.0f, 1.0f, startAlpha + (target - startAlpha) * t);
}
