/*
 * Maps a game cue to a strength and a length and passes it to the platform's haptics, once the
 * player's stored choice allows it.
 */
#include "game/audio/vibration.h"

#include "engine/core/engine.h"
#include "engine/platform/haptics.h"
#include "engine/platform/settings.h"

namespace vibration {
namespace {

struct Pulse {
  float strength;
  int milliseconds;
};

// A break comes often and stays light; a loss is the one long buzz.
Pulse PulseOf(Cue cue) {
  switch (cue) {
    case Cue::TargetBreak: return {0.35f, 25};
    case Cue::Gate: return {0.6f, 40};
    case Cue::Loss: return {1.0f, 180};
  }
  return {0.0f, 0};
}

}  // namespace

bool IsOn(const engine::Engine& engine) {
  const auto* settings = engine::platform::Settings::Of(engine);
  // Without a settings object the answer is on, and a stored number other than 0 also counts as
  // on.
  return !settings || settings->GetInt(SETTING, 1) != 0;
}

void SetOn(engine::Engine& engine, bool on) {
  auto* settings = engine::platform::Settings::Of(engine);
  // With nowhere to store it the choice is dropped, so IsOn goes on answering true.
  if (!settings) return;
  settings->SetInt(SETTING, on ? 1 : 0);
  settings->Save();
}

void Buzz(const engine::Engine& engine, Cue cue) {
  if (!IsOn(engine)) return;
  auto* haptics = engine::platform::Haptics::Of(engine);
  if (!haptics) return;
  const Pulse p = PulseOf(cue);
  haptics->Buzz(p.strength, p.milliseconds);
}

}  // namespace vibration
