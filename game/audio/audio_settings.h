#pragma once
#include <memory>

#include "engine/audio/audio_mixer.h"

// The sound settings asset: the game's mixer with its two exposed levels, "SFX" and "Music",
// in decibels (0 on, -80 off). Setting a level also stores it in the engine's stored settings
// and saves them at once, so the choice survives a restart; muting stores nothing.
class AudioSettings {
 public:
  static constexpr const char* SFX_KEY = "SFX";
  static constexpr const char* MUSIC_KEY = "Music";
  static constexpr float ON_LEVEL = 0.0f;
  static constexpr float OFF_LEVEL = -80.0f;

  engine::audio::MixerPtr mixer;

  // `pIsOn` tells whether the level is above OFF_LEVEL.
  void SetSFX(float pVol, bool& pIsOn);
  void SetMusic(float pVol, bool& pIsOn);
  void MuteAll();

  // The level stored under `pKey`; absent reads as on.
  static float StoredLevel(const char* pKey);

 private:
  void SetLevel(const char* pKey, float pVol, bool& pIsOn);
};
