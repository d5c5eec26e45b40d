/*
 * Turns a pointer press into the button's actions, animation trigger and click sound, in that
 * order, unless the button is switched off.
 */
#include "game/ui/tap_button.h"

#include "engine/anim/animator.h"
#include "game/audio/audio_manager.h"
#include "game/core/guarded_call.h"
#include "game/core/singleton.h"

void PressButton(engine::Component& button, const engine::ui::UiEvent<>& onClickEvent, const char* caller) {
  // The actions run first; one that disables the button does not stop this press's trigger and
  // sound.
  onClickEvent.Invoke();
  if (auto* animator = button.GetComponent<engine::anim::Animator>()) animator->SetTrigger("Click");
  Require(AudioManager::Instance, "AudioManager.Instance", caller).ClickSFX();
}

void TapButton::OnPointerDown(const engine::ui::PointerEventData&) {
  if (!isEnable) return;
  RunGuarded(*this, "OrviButton.OnPointerDown",
             [this] { PressButton(*this, onClickEvent, "OrviButton.OnPointerDown"); });
}
