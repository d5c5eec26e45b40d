/*
 * Applies levels to the mixer and mirrors them in the platform settings when those exist. One key
 * names both the mixer parameter and the stored entry. MuteAll writes to the mixer alone, so
 * StoredLevel still returns the player's choice afterwards.
 */
#include "game/audio/audio_settings.h"

#include "engine/core/log.h"
#include "engine/core/str.h"
#include "engine/platform/settings.h"
#include "game/core/singleton.h"

float AudioSettings::StoredLevel(const char* pKey) {
  const engine::platform::Settings* settings = engine::platform::Settings::Current();
  return settings ? settings->GetFloat(pKey, ON_LEVEL) : ON_LEVEL;
}

void AudioSettings::SetLevel(const char* pKey, float pVol, bool& pIsOn) {
  Require(mixer.get(), "mixer", "AudioSO.SetLevel").SetFloat(pKey, pVol);
  // Strictly above, so -80 is off while -79 is on.
  pIsOn = pVol > OFF_LEVEL;
  if (engine::platform::Settings* settings = engine::platform::Settings::Current()) {
    settings->SetFloat(pKey, pVol);
    // The music and sound levels are set together (at every scene's start): one write.
    settings->SaveSoon();
  }
}

void AudioSettings::SetSFX(float pVol, bool& pIsOn) { SetLevel(SFX_KEY, pVol, pIsOn); }

void AudioSettings::SetMusic(float pVol, bool& pIsOn) { SetLevel(MUSIC_KEY, pVol, pIsOn); }

void AudioSettings::MuteAll() {
  auto& m = Require(mixer.get(), "mixer", "AudioSO.MuteAll");
  m.SetFloat(SFX_KEY, OFF_LEVEL);
  m.SetFloat(MUSIC_KEY, OFF_LEVEL);
}
