/*
 * Plays the effects on one shared source and turns the player's sound choices into calls on
 * AudioSettings. ManagedAwake reads the stored levels into the preMute fields, and Start then
 * applies them, updates the sound widget and starts the music. The preMute fields carry the levels
 * to be restored: the toggles rewrite them, Mute refreshes them from storage and Unmute applies
 * them.
 */
#include "game/audio/audio_manager.h"

#include "game/audio/audio_routing.h"
#include "game/audio/sound_widgets.h"
#include "game/core/singleton.h"

engine::Ref<AudioManager> AudioManager::Instance;

void AudioManager::ManagedAwake() {
  Instance = this;
  preMuteSFX = AudioSettings::StoredLevel(AudioSettings::SFX_KEY);
  preMuteMusic = AudioSettings::StoredLevel(AudioSettings::MUSIC_KEY);
  if (source) RouteToMixerGroup(*source, "SFX");
}

void AudioManager::Start() {
  auto& settings = Require(audioSettings.get(), "audioSettings", "AudioManager.Start");
  bool isOn = false;
  // The setter reports through isOn whether the level counts as on; the widget below shows the
  // effects' state, and the music's result is not used.
  settings.SetSFX(preMuteSFX, isOn);
  bool musicOn = false;
  settings.SetMusic(preMuteMusic, musicOn);
  Require(SFXUI, "SFXUI", "AudioManager.Start").SetUI(isOn);
  Require(source, "source", "AudioManager.Start").SetVolume(1.0f);
  Require(bgMusic, "bgMusic", "AudioManager.Start").StartFadeIn(MUSIC_VOLUME, MUSIC_FADE_RATE);
}

void AudioManager::PlayOneShot(const engine::audio::ClipPtr& pClip, float pPitch) {
  auto& s = Require(source, "source", "AudioManager.PlayOneShot");
  // The pitch stays on the shared source after a clip, which is why the overload without a pitch
  // passes 1 instead of leaving it alone.
  s.SetPitch(pPitch);
  s.PlayOneShot(pClip);
}

void AudioManager::PlayOneShot(const engine::audio::ClipPtr& pClip) { PlayOneShot(pClip, 1.0f); }
void AudioManager::ClickSFX() { PlayOneShot(clickSFX, 1.0f); }
void AudioManager::PlayShotSFX() { PlayOneShot(shotSFX, 1.0f); }
void AudioManager::WinSFX() { PlayOneShot(winSFX, 1.0f); }
void AudioManager::LevelUpSFX() { PlayOneShot(levelUpSFX, 1.0f); }
void AudioManager::PlayPositiveGateSFX() { PlayOneShot(greenGateSFX, 1.0f); }
void AudioManager::PlayNegativeGateSFX() { PlayOneShot(redGateSFX, 1.0f); }
void AudioManager::PlayMoneySFX() { PlayOneShot(moneyPickSFX, 1.0f); }
void AudioManager::PlayDropBaseBreakSFX() { PlayOneShot(dropBaseBreakSFX, 1.0f); }
void AudioManager::PlayFireworksSFX() { PlayOneShot(fireworkSFX, 1.0f); }
void AudioManager::PlayDeniedSFX() { PlayOneShot(deniedSFX, 1.0f); }

// Levels that differ stay different: effects at 0 and music at -80 become -80 and 0.
void AudioManager::FlipBothLevels() {
  SetOnOffSFX();
  SetOnOffMusic();
}

bool AudioManager::SetOnOffSFX() {
  auto& settings = Require(audioSettings.get(), "audioSettings", "AudioManager.SetOnOffSFX");
  const float stored = AudioSettings::StoredLevel(AudioSettings::SFX_KEY);
  // Only exactly -80 counts as off here, so a stored -20 flips to -80, and the next press gives 0
  // rather than -20.
  preMuteSFX = stored == AudioSettings::OFF_LEVEL ? AudioSettings::ON_LEVEL : AudioSettings::OFF_LEVEL;
  bool isOn = false;
  settings.SetSFX(preMuteSFX, isOn);
  Require(SFXUI, "SFXUI", "AudioManager.SetOnOffSFX").SetUI(isOn);
  return isOn;
}

bool AudioManager::SetOnOffMusic() {
  auto& settings = Require(audioSettings.get(), "audioSettings", "AudioManager.SetOnOffMusic");
  const float stored = AudioSettings::StoredLevel(AudioSettings::MUSIC_KEY);
  preMuteMusic = stored == AudioSettings::OFF_LEVEL ? AudioSettings::ON_LEVEL : AudioSettings::OFF_LEVEL;
  bool isOn = false;
  settings.SetMusic(preMuteMusic, isOn);
  return isOn;
}

void AudioManager::UpdateSFXVolume(float pVolume) {
  bool isOn = false;
  Require(audioSettings.get(), "audioSettings", "AudioManager.UpdateSFXVolume").SetSFX(pVolume, isOn);
  Require(SFXUI, "SFXUI", "AudioManager.UpdateSFXVolume").SetUI(isOn);
}

void AudioManager::Mute() {
  // Read from storage and not from the mixer, so a second Mute in a row does not pick up the -80
  // that the first one set.
  preMuteSFX = AudioSettings::StoredLevel(AudioSettings::SFX_KEY);
  preMuteMusic = AudioSettings::StoredLevel(AudioSettings::MUSIC_KEY);
  Require(audioSettings.get(), "audioSettings", "AudioManager.Mute").MuteAll();
  Require(SFXUI, "SFXUI", "AudioManager.Mute").SetUI(false);
}

// Relies on the preMute fields being current. The setters used here also store what they apply,
// unlike MuteAll.
void AudioManager::Unmute() {
  auto& settings = Require(audioSettings.get(), "audioSettings", "AudioManager.Unmute");
  bool musicOn = false;
  settings.SetMusic(preMuteMusic, musicOn);
  bool isOn = false;
  settings.SetSFX(preMuteSFX, isOn);
  Require(SFXUI, "SFXUI", "AudioManager.Unmute").SetUI(isOn);
}
