#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine::audio {

class AudioSystem;

// Plays clips through the scene's AudioSystem: one main clip (Play) and any number of
// overlapping one-shots (PlayOneShot). Disabling or destroying the source silences it.
class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 3.0f;

  ClipPtr clip;
  // Where it is heard; null plays straight to the output, past every mixer level.
  GroupPtr outputAudioMixerGroup;
  bool loop = false;
  bool mute = false;
  // Plays `clip` whenever the source becomes enabled. Off unless a recipe sets it.
  bool playOnAwake = false;

  ~AudioSource() override;

  float volume() const { return volume_; }
  // Held within 0..1.
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  // Held within kMinPitch..kMaxPitch; the main clip follows changes at once, one-shots keep
  // the pitch they started with.
  void SetPitch(float pitch);

  // Starts `clip` from the beginning (or from a time set while stopped); on a paused source it resumes.
  void Play();
  // Plays `oneShotClip` once, over whatever is playing; `volumeScale` is held within 0..1.
  void PlayOneShot(const ClipPtr& oneShotClip, float volumeScale = 1.0f);
  // Ends the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Whether the main clip is playing (not paused, not finished).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const;
  void SetTime(float seconds);
  // Voices of this source now sounding or paused (main and one-shots).
  std::size_t voiceCount() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  bool CanPlay(const char* what);

  mutable AudioSystem* system_ = nullptr;
  mutable bool warnedNoSystem_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  VoiceId main_ = 0;
  bool paused_ = false;
  double startAt_ = 0.0;
};

}  // namespace engine::audio
