#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/audio/audio_settings.h"
#include "game/audio/background_music.h"
#include "game/core/lifecycle.h"

class SFXUI;

// Plays every sound effect of the scene on one source and keeps the player's on/off choice of
// effects and music as mixer levels (see AudioSettings). A mute for focus loss is never stored.
class AudioManager : public engine::Component, public IAwakable {
 public:
  static engine::Ref<AudioManager> Instance;

  engine::Ref<engine::audio::AudioSource> source;
  std::shared_ptr<AudioSettings> audioSettings;
  engine::Ref<::SFXUI> SFXUI;
  engine::Ref<BackgroundMusic> bgMusic;

  engine::audio::ClipPtr clickSFX, shotSFX, winSFX, levelUpSFX, greenGateSFX, redGateSFX, fireworkSFX, moneyPickSFX,
      dropBaseBreakSFX, deniedSFX;

  float preMuteSFX = 0.0f;
  float preMuteMusic = 0.0f;

  // The music's start at scene start.
  static constexpr float MUSIC_VOLUME = 0.5f;
  static constexpr float MUSIC_FADE_RATE = 0.25f;

  void ManagedAwake() override;

  // Effects: each sets the source's pitch, then plays its clip once over whatever is playing.
  void ClickSFX();
  void PlayShotSFX();
  void WinSFX();
  void LevelUpSFX();
  void PlayPositiveGateSFX();
  void PlayNegativeGateSFX();
  void PlayMoneySFX();
  void PlayDropBaseBreakSFX();
  void PlayFireworksSFX();
  // A tap the player cannot pay for: short and dull, unlike every sound of a gain.
  void PlayDeniedSFX();
  void PlayOneShot(const engine::audio::ClipPtr& pClip);
  void PlayOneShot(const engine::audio::ClipPtr& pClip, float pPitch);

  // Flip a level between on (0) and off (-80) from its stored value; true when it is now on.
  bool SetOnOffSFX();
  bool SetOnOffMusic();
  // The sound button: one press flips both levels, each from its own stored value.
  void FlipBothLevels();
  void UpdateSFXVolume(float pVolume);
  // Focus loss and return; the stored levels are left as the player chose them.
  void Mute();
  void Unmute();

  // Test hook: forgets the scene's manager.
  static void ResetForTests() { Instance = nullptr; }

 protected:
  void Start() override;
};
