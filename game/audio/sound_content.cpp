/*
 * Fills the clip fields of the effects manager and the music component from the names in
 * sound_content. The overloads only assign clips and start no playback.
 */
#include "game/audio/sound_content.h"

#include "game/audio/audio_manager.h"
#include "game/audio/background_music.h"

void LoadSoundContent(AudioManager& manager, engine::audio::AudioSystem& audio, const engine::Resources& resources) {
  using namespace sound_content;
  manager.clickSFX = audio.LoadClip(resources, CLICK);
  manager.shotSFX = audio.LoadClip(resources, SHOT);
  manager.winSFX = audio.LoadClip(resources, WIN);
  manager.levelUpSFX = audio.LoadClip(resources, LEVEL_UP);
  manager.greenGateSFX = audio.LoadClip(resources, GREEN_GATE);
  manager.redGateSFX = audio.LoadClip(resources, RED_GATE);
  manager.fireworkSFX = audio.LoadClip(resources, FIREWORK);
  manager.moneyPickSFX = audio.LoadClip(resources, MONEY_PICK);
  manager.dropBaseBreakSFX = audio.LoadClip(resources, DROP_BASE_BREAK);
  manager.deniedSFX = audio.LoadClip(resources, DENIED);
}

// Call this before AudioManager.Start, which asks for the fade-in: StartFadeIn returns at once
// while bgClip is empty, and a clip assigned later does not start by itself.
void LoadSoundContent(BackgroundMusic& music, engine::audio::AudioSystem& audio, const engine::Resources& resources) {
  music.bgClip = audio.LoadClip(resources, sound_content::BG_MUSIC);
}
