#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"

namespace audiotest {

// The name is what tells these clips apart, since pitch and loudness are the same for each.
inline engine::audio::ClipPtr Clip(const std::string& name, float seconds = 0.2f) {
  return engine::audio::MakeTone(name, 440.0f, seconds, 22050, 0.3f);
}

// The audio objects as a scene wires them (music, sound button, manager), every clip a short tone.
struct ToneAudio {
  // Borrowed pointers: the components live on objects created in the engine, so they must not be
  // used after it is gone.
  AudioManager* manager = nullptr;
  engine::audio::AudioSource* sfxSource = nullptr;
  engine::audio::AudioSource* musicSource = nullptr;
  BackgroundMusic* music = nullptr;
  SFXUI* widget = nullptr;
  engine::ui::Image* image = nullptr;
};

inline ToneAudio BuildToneAudio(engine::Engine& engine, std::shared_ptr<AudioSettings> settings) {
  ToneAudio a;
  auto& musicObj = engine.CreateObject("Music");
  a.musicSource = &musicObj.AddComponent<engine::audio::AudioSource>();
  a.music = &musicObj.AddComponent<BackgroundMusic>();
  a.music->source = a.musicSource;
  // At 20 s against 0.2 s for the effects, the music outlasts many frames of a test.
  a.music->bgClip = Clip("BgMusic", 20.0f);

  auto& buttonObj = engine.CreateObject("SoundButton");
  a.image = &buttonObj.AddComponent<engine::ui::Image>();
  a.widget = &buttonObj.AddComponent<SFXUI>();

  auto& managerObj = engine.CreateObject("AudioManager");
  a.sfxSource = &managerObj.AddComponent<engine::audio::AudioSource>();
  a.manager = &managerObj.AddComponent<AudioManager>();
  AudioManager& m = *a.manager;
  m.source = a.sfxSource;
  // The pointer is moved, but a caller that kept its own copy still shares the same settings
  // object with the manager.
  m.audioSettings = std::move(settings);
  m.SFXUI = a.widget;
  m.bgMusic = a.music;
  m.clickSFX = Clip("Click");
  m.shotSFX = Clip("Shot");
  m.winSFX = Clip("Win");
  m.levelUpSFX = Clip("LevelUp");
  m.greenGateSFX = Clip("GreenGate");
  m.redGateSFX = Clip("RedGate");
  m.fireworkSFX = Clip("Firework");
  m.moneyPickSFX = Clip("MoneyPick");
  m.dropBaseBreakSFX = Clip("DropBaseBreak");
  m.deniedSFX = Clip("Denied");
  return a;
}

}  // namespace audiotest
