/*
 * Shows a message and fades it out through one routine, with alpha as the shared state that
 * SetText refills, FadeOut drains and OnDisable zeroes.
 */
#include "game/widgets/alpha_group_fade_out.h"

#include "engine/core/game_object.h"
#include "game/core/singleton.h"

void AlphaGroupFadeOut::SetText(const std::string& pTxt) {
  gameObject().SetActive(true);
  // A fade left running would keep lowering the same alpha and hide the panel during the new
  // message.
  StopRoutine(fade_);
  Require(txt, "txt", "AlphaGroupFadeOut.SetText").text = pTxt;
  alpha = 1.0f;
  Require(group, "group", "AlphaGroupFadeOut.SetText").alpha = alpha;
  fade_ = StartRoutine(FadeOut());
}

void AlphaGroupFadeOut::OnDisable() {
  StopRoutine(fade_);
  alpha = 0.0f;
  if (group) group->alpha = 0.0f;
}

engine::Routine AlphaGroupFadeOut::FadeOut() {
  co_await engine::WaitForSecondsRealtime(HOLD_SECONDS);
  while (alpha > 0.0f) {
    alpha -= FADE_PER_SECOND * time().unscaledDeltaTime;  // real time, as its waits: it fades over a pause too
    Require(group, "group", "AlphaGroupFadeOut").alpha = alpha;
    co_await engine::WaitForSecondsRealtime(STEP_SECONDS);
  }
  // The last step can land below zero.
  alpha = 0.0f;
  Require(group, "group", "AlphaGroupFadeOut").alpha = 0.0f;
  gameObject().SetActive(false);
}
