#include "game/ui/spend_wood_guide.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/economy/inventory_manager.h"
#include "game/economy/island.h"
#include "game/economy/sign_finder.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"

namespace {
void ShowPart(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}
}  // namespace

bool SpendWoodGuide::WoodHoldsTheButton() const {
  if (!nextLevel || !nextLevel->gameObject().activeInHierarchy()) return false;
  const auto* button = nextLevel->GetComponent<TapButton>();
  // Pressed once, the button is switched off again; by then no wood is left.
  return button && !button->isEnable && InventoryManager::Instance && InventoryManager::Instance->GetWood() > 0;
}

void SpendWoodGuide::Update() {
  bool held = WoodHoldsTheButton();
  // Wood left that no sign can take would hold the button for ever: the way on opens.
  if (held && Island::Instance && !NearestSignTakingWood(*Island::Instance, {})) {
    nextLevel->Enable();
    held = false;
  }
  ShowPart(note, held);
  marked_ = held && Island::Instance && character
                ? NearestSignTakingWood(*Island::Instance, character->transform().position())
                : nullptr;
  ShowPart(mark, marked_ != nullptr);
  if (!marked_ || !mark) return;
  elapsed_ = std::fmod(elapsed_ + time().deltaTime(), PULSE_PERIOD);
  const float swell = 1.0f + PULSE_SCALE * (0.5f - 0.5f * std::cos(glm::two_pi<float>() * elapsed_ / PULSE_PERIOD));
  mark->transform().SetPosition(marked_->transform().position());
  mark->transform().SetLocalScale({swell, 1.0f, swell});
}
