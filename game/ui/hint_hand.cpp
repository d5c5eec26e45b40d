#include "game/ui/hint_hand.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

glm::vec2 HintHand::At(float seconds) const {
  const float phase = std::fmod(seconds, PERIOD) / PERIOD;
  return glm::mix(from, to, 0.5f - 0.5f * std::cos(glm::two_pi<float>() * phase));
}

void HintHand::Update() {
  // The game's clock: a pause holds the hand still with everything behind the pause panel.
  elapsed_ = std::fmod(elapsed_ + time().deltaTime(), PERIOD);
  if (auto* rt = GetComponent<engine::ui::RectTransform>()) rt->SetAnchoredPosition(At(elapsed_));
}
