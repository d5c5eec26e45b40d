/*
 * Starts, stops and fades one music source. The StartFade methods launch coroutines that nudge the
 * volume, wait, and look at it again.
 */
#include "game/audio/background_music.h"

#include "engine/core/time.h"
#include "game/audio/audio_routing.h"
#include "game/core/singleton.h"

void BackgroundMusic::Awake() {
  if (source) RouteToMixerGroup(*source, "Music");
}

void BackgroundMusic::StartMe() {
  auto& s = Require(source, "source", "BackgroundMusic.StartMe");
  s.clip = bgClip;
  s.Play();
}

void BackgroundMusic::StartFadeIn(float pVolumeToReach, float pFadeTime) {
  if (!bgClip) return;
  auto& s = Require(source, "source", "BackgroundMusic.StartFadeIn");
  s.clip = bgClip;
  // Silenced before Play, so the track is not heard at its old volume before the first step.
  s.SetVolume(0.0f);
  s.Play();
  StartRoutine(FadeIn(pVolumeToReach, pFadeTime));
}

void BackgroundMusic::StartFadeOut(float pFadeTime) {
  Require(source, "source", "BackgroundMusic.StartFadeOut");
  StartRoutine(FadeOut(pFadeTime));
}

void BackgroundMusic::StopMusic() { Require(source, "source", "BackgroundMusic.StopMusic").Stop(); }

engine::Routine BackgroundMusic::FadeIn(float pVolumeToReach, float pFadeTime) {
  // The last step may pass the target; it is not trimmed back.
  while (source && source->volume() < pVolumeToReach) {
    // With frames of 0.02 s and a rate of 0.25, a step adds 0.005, so reaching 0.5 takes about 100
    // steps. The source is checked again after each wait, as it may have gone meanwhile.
    source->SetVolume(source->volume() + time().deltaTime() * pFadeTime);
    co_await engine::WaitForSeconds(FADE_STEP_SECONDS);
  }
}

engine::Routine BackgroundMusic::FadeOut(float pFadeTime) {
  while (source && source->volume() > 0.0f) {
    source->SetVolume(source->volume() - time().deltaTime() * pFadeTime);
    co_await engine::WaitForSeconds(FADE_STEP_SECONDS);
  }
}
