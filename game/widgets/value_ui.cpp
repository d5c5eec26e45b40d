/*
 * Shows amounts as text and pops the icon: UpdateValue zeroes counter, and ManagedUpdate raises it
 * to 1 or just past while the scale shrinks back.
 */
#include "game/widgets/value_ui.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/time.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"

// counter begins at 0, so the first updates shrink the icon once even without an UpdateValue.
void ValueUI::Start() { StartRoutine(AddToUpdatesWhenReady(this)); }

void ValueUI::UpdateValue(int pAmount) {
  counter = 0.0f;
  Require(iconT, "iconT", "ValueUI.UpdateValue").transform().SetLocalScale(glm::vec3(BIG_SCALE));
  Require(valueText, "valueText", "ValueUI.UpdateValue").text = std::to_string(pAmount);
}

void ValueUI::SetText(int pAmount) { SetText(std::to_string(pAmount)); }

void ValueUI::SetText(const std::string& pText) { Require(valueText, "valueText", "ValueUI.SetText").text = pText; }

void ValueUI::ManagedUpdate() {
  // At rest the icon is left alone: a transform written every frame reads as moved every frame.
  if (counter >= 1.0f) return;
  counter += time().deltaTime() * SPEED;
  // Halfway, counter 0.5 gives 1.2 - 0.2 * 0.5 = 1.1; the clamp makes an overshooting last step
  // end exactly at BASE_SCALE.
  const float s = BIG_SCALE + (BASE_SCALE - BIG_SCALE) * std::clamp(counter, 0.0f, 1.0f);
  Require(iconT, "iconT", "ValueUI.MyUpdate").transform().SetLocalScale(glm::vec3(s));
}

void ValueUI::StopUpdating() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}
