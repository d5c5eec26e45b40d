#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Plays one of its clips at a varied pitch; bound to events of its object (an animation, a button).
class RandSFX : public engine::Component {
 public:
  static constexpr float MIN_PITCH = 0.84f;
  static constexpr float MAX_PITCH = 1.24f;

  engine::Ref<engine::audio::AudioSource> source;
  std::vector<engine::audio::ClipPtr> clips;  // at least one
  int prevIndex = 0;

  void Play();
  // Never the same clip twice in a row when there are two or more; never clip 0 first.
  void PlayRandom();

 protected:
  void Awake() override;
};
