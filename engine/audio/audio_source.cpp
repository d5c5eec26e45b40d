/*
 * Drives one main voice, remembered by its id, and one-shots that are found through the audio
 * system by their source. The system is looked up when something first needs to play and is then
 * cached; until that happens no voice exists, so stopping and pausing have nothing to do. The id
 * in main_ can outlive its voice, which is why IsLive is asked before it is used.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/str.h"

namespace engine::audio {

AudioSource::~AudioSource() {
  if (system_) system_->StopVoices(*this);
}

AudioSystem* AudioSource::System() const {
  if (!system_) system_ = engine().GetSystem<AudioSystem>();
  // The lookup is tried again on later calls, but the error is logged once per source.
  if (!system_ && !warnedNoSystem_) {
    warnedNoSystem_ = true;
    Log::Error(Str("AudioSource on '", gameObject().name(), "': the engine has no AudioSystem; nothing plays"));
  }
  return system_;
}

void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) { pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch); }

bool AudioSource::CanPlay(const char* what) {
  if (!isActiveAndEnabled()) {
    Log::Warning(Str("AudioSource on '", gameObject().name(), "': ", what, " on a disabled source is ignored"));
    return false;
  }
  return System() != nullptr;
}

void AudioSource::Play() {
  // Resuming needs a main voice that is still live. A source paused with one-shots alone goes on
  // to start its clip.
  if (paused_ && System() && system_->IsLive(main_)) return UnPause();
  if (!CanPlay("Play")) return;
  if (!clip) {
    Log::Warning(Str("AudioSource on '", gameObject().name(), "': Play with no clip"));
    return;
  }
  if (main_) system_->StopVoice(main_);
  // Clears the pause before the new voice starts, which also resumes one-shots that were held.
  if (paused_) UnPause();
  // `clip` may have been swapped since SetTime: a stored start of 5 s with a 2 s clip becomes 2 s.
  main_ = system_->StartVoice(*this, clip, false, 1.0f, std::min(startAt_, static_cast<double>(clip->length())));
  startAt_ = 0.0;
}

void AudioSource::PlayOneShot(const ClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    Log::Error(Str("AudioSource on '", gameObject().name(), "': PlayOneShot with no clip"));
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  const float scale = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
  system_->StartVoice(*this, oneShotClip, true, scale, 0.0);
}

void AudioSource::Stop() {
  if (system_) system_->StopVoices(*this);
  main_ = 0;
  paused_ = false;
  startAt_ = 0.0;
}

void AudioSource::Pause() {
  if (paused_ || !system_) return;
  paused_ = true;
  system_->PauseVoices(*this, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (system_) system_->PauseVoices(*this, false);
}

// A voice that is not live leaves `paused` untouched, so the liveness test has to come first.
bool AudioSource::isPlaying() const {
  bool paused = false;
  return system_ && system_->IsLive(main_, &paused) && !paused;
}

float AudioSource::time() const {
  if (system_ && system_->IsLive(main_)) return static_cast<float>(system_->backend().Position(main_));
  return static_cast<float>(startAt_);
}

void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length() : 0.0f;
  const float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, length);
  // A live voice is moved directly; otherwise the time waits in startAt_ for the next Play, which
  // uses it once.
  if (system_ && system_->IsLive(main_))
    system_->backend().Seek(main_, t);
  else
    startAt_ = t;
}

std::size_t AudioSource::voiceCount() const { return system_ ? system_->voiceCount(*this) : 0; }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  // With the pointer cleared, the destructor does not call into the system again.
  system_ = nullptr;
}

}  // namespace engine::audio
