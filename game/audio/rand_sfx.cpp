/*
 * Plays clips through one source at a random pitch between the two limits. Play uses the first
 * clip, while PlayRandom draws one and remembers it in prevIndex.
 */
#include "game/audio/rand_sfx.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/str.h"
#include "game/audio/audio_routing.h"
#include "game/core/singleton.h"

void RandSFX::Awake() {
  if (source) RouteToMixerGroup(*source, "SFX");
}

void RandSFX::Play() {
  auto& s = Require(source, "source", "RandSFX.Play");
  if (clips.empty()) {
    engine::Log::Error(engine::Str("RandSFX on '", gameObject().name(), "': clips is empty; nothing to play"));
    return;
  }
  s.SetPitch(engine().random.Range(MIN_PITCH, MAX_PITCH));
  s.PlayOneShot(clips[0]);
}

void RandSFX::PlayRandom() {
  auto& s = Require(source, "source", "RandSFX.PlayRandom");
  if (clips.empty()) {
    engine::Log::Error(engine::Str("RandSFX on '", gameObject().name(), "': clips is empty; nothing to play"));
    return;
  }
  const int count = static_cast<int>(clips.size());
  int index = engine().random.Range(0, count);
  // A repeat moves on to the next clip and wraps at the end: with three clips, drawing 2 after 2
  // gives 0. A single clip wraps to itself.
  if (index == prevIndex) index = index + 1 < count ? index + 1 : 0;
  prevIndex = index;
  s.clip = clips[index];
  s.SetPitch(engine().random.Range(MIN_PITCH, MAX_PITCH));
  s.PlayOneShot(s.clip);
}
