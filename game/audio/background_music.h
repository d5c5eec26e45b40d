#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// The scene's music on its own source (set `loop` on that source for a looping track). The fades
// shape only this source's volume; whether music is heard at all is the mixer level "Music".
class BackgroundMusic : public engine::Component {
 public:
  // Time between two steps of a fade, in game seconds.
  static constexpr float FADE_STEP_SECONDS = 0.02f;

  engine::Ref<engine::audio::AudioSource> source;
  engine::audio::ClipPtr bgClip;  // may be empty

  void StartMe();
  // Only with a clip: plays it from volume 0 and raises the volume toward `pVolumeToReach`.
  void StartFadeIn(float pVolumeToReach, float pFadeTime);
  // Lowers the volume to 0; playback goes on.
  void StartFadeOut(float pFadeTime);
  void StopMusic();

  // `pFadeTime` is a rate: each step moves the volume by pFadeTime x the last frame's duration.
  engine::Routine FadeIn(float pVolumeToReach, float pFadeTime);
  engine::Routine FadeOut(float pFadeTime);

 protected:
  void Awake() override;
};
