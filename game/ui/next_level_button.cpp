/*
 * Holds the button that reports the win, and the play box's single delayed animation. Enable makes
 * the button visible, animated and pressable; a click then plays the sound, reports the win and
 * disables the button.
 */
#include "game/ui/next_level_button.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/audio/audio_manager.h"
#include "game/core/game_flow.h"
#include "game/core/singleton.h"
#include "game/ui/tap_button.h"

void NextLevelButton::Enable() {
  Require(GetComponent<engine::ui::CanvasGroup>(), "CanvasGroup", "NextLevelBtn.Enable").alpha = 1.0f;
  Require(GetComponent<engine::anim::Animator>(), "Animator", "NextLevelBtn.Enable").SetEnabled(true);
  Require(GetComponent<TapButton>(), "OrviButton", "NextLevelBtn.Enable").Enable();
}

void NextLevelButton::ClickButton() {
  Require(AudioManager::Instance, "AudioManager.Instance", "NextLevelBtn.ClickButton").WinSFX();
  Require(IGameFlow::Current(), "GameManager.Instance", "NextLevelBtn.ClickButton").GameWin();
  // Disabled once the win is reported, so a second tap cannot report it again. A missing reference
  // above stops the method before this point.
  Require(GetComponent<TapButton>(), "OrviButton", "NextLevelBtn.ClickButton").Disable();
}

void PlayBoxUI::Start() {
  Invoke(
      "Play", [this] { Play(); }, PLAY_DELAY);
}

void PlayBoxUI::Play() {
  Require(GetComponent<engine::anim::Animator>(), "Animator", "PlayBoxUI.Play").SetTrigger("Play");
}
