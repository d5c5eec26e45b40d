/*
 * Derives the elapsed time from a start time on the game clock instead of adding up frames.
 * Pausing merely unregisters the component, and resuming moves the start time forward to hide the
 * gap.
 */
#include "game/motion/stopwatch.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/update_managers.h"

void Stopwatch::StartMe() {
  startTime = static_cast<float>(time().time);
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

void Stopwatch::PauseTimer() {
  if (UpdateManager::Instance) UpdateManager::Instance->Remove(this);
}

void Stopwatch::ResumeTimer() {
  // Paused at 12 s and resumed at clock time 100, the start becomes 88, so counting goes on from
  // 12.
  startTime = static_cast<float>(time().time) - elapsedTime;
  if (UpdateManager::Instance) UpdateManager::Instance->Add(this);
}

// Seconds within the current minute, unlike the minutes below, which are the whole time as a
// fraction: 90 s gives 30 and about 1.5.
float Stopwatch::GetElapsedSeconds() { return std::fmod(elapsedTime, 60.0f); }

float Stopwatch::GetElapsedMinutes() { return elapsedTime * secDecimal; }

std::string Stopwatch::Format(float elapsedSeconds) {
  // Division, not the 1/60 factor: 59.999996 s times the rounded-up factor would already read 01:00.
  const double e = elapsedSeconds > 0.0f ? elapsedSeconds : 0.0;
  // For 125.5 s this gives 2, and the remainder below gives 5, shown as "02:05".
  const long long minutes = static_cast<long long>(std::floor(e / 60.0));
  const int seconds = static_cast<int>(std::floor(std::fmod(e, 60.0)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d", minutes, seconds);
  return buf;
}

void Stopwatch::ManagedUpdate() {
  elapsedTime = static_cast<float>(time().time) - startTime;
  if (!timerText) {
    PauseTimer();
    engine::Log::Error("OrviTimer on '" + gameObject().name() + "': timerText is missing; the timer stops");
    return;
  }
  timerText->text = Format(elapsedTime);
}
