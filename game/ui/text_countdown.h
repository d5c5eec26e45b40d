#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// A seconds countdown on a text, one step per second of real time, with actions for its end.
class TextCountdown : public engine::Component {
 public:
  // Real seconds between two steps, so a paused game still counts down.
  static constexpr double waitOneSec = 1.0;

  engine::Ref<engine::ui::Text> secText;
  int sec = 0;
  // Used once: emptied at every end and every stop.
  engine::Event<> onCountdownEnd;

  // Shows `seconds` and counts down to 0; a countdown already running is replaced, not doubled.
  void StartCountdown(int seconds);
  void SetEventAtEnd(std::function<void()> action);
  // Hides the countdown without calling the end actions, and forgets them.
  void StopCountdown();

 private:
  engine::Routine Countdown();
  void ShowSec(int value);

  engine::RoutineId countdown_ = 0;
};
