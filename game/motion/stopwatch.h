#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"

// A minutes-and-seconds stopwatch on the game clock, shown as "MM:SS" (minutes grow past two digits).
class Stopwatch : public engine::Component, public IUpdatable {
 public:
  engine::Ref<engine::ui::Text> timerText;
  float startTime = 0.0f;
  static constexpr float secDecimal = 0.016666668f;  // 1/60
  float elapsedTime = 0.0f;

  void StartMe();
  // Keeps the shown text and the elapsed time.
  void PauseTimer();
  // Goes on from the elapsed time; the paused time is not counted.
  void ResumeTimer();
  float GetElapsedSeconds();
  float GetElapsedMinutes();

  void ManagedUpdate() override;

  // "07:05" for 7 minutes 5.9 seconds: whole minutes, then whole seconds of the minute.
  static std::string Format(float elapsedSeconds);
};
