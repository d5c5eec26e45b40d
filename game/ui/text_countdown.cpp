/*
 * Runs the countdown as a routine that lowers sec, redraws it and finally calls the end actions
 * once.
 */
#include "game/ui/text_countdown.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/singleton.h"

void TextCountdown::StartCountdown(int seconds) {
  gameObject().SetActive(true);
  // Without this stop, two routines would both lower the shared sec.
  StopRoutine(countdown_);
  sec = seconds;
  ShowSec(sec);
  countdown_ = StartRoutine(Countdown());
}

void TextCountdown::SetEventAtEnd(std::function<void()> action) { onCountdownEnd.AddListener(std::move(action)); }

void TextCountdown::StopCountdown() {
  StopRoutine(countdown_);
  onCountdownEnd.RemoveAllListeners();
  gameObject().SetActive(false);
}

engine::Routine TextCountdown::Countdown() {
  while (sec > 0) {
    co_await engine::WaitForSecondsRealtime(waitOneSec);
    sec -= 1;
    ShowSec(sec);
  }
  // A start value of zero or less skips the loop and comes straight here, so -3 also ends as "0".
  Require(secText, "secText", "TextCountdown").text = "0";
  onCountdownEnd.Invoke();
  onCountdownEnd.RemoveAllListeners();
  gameObject().SetActive(false);
}

void TextCountdown::ShowSec(int value) { Require(secText, "secText", "TextCountdown").text = std::to_string(value); }
