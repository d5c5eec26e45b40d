/*
 * Gives audio tests a run of the application whose sounds are recorded. SettingsFile provides a
 * temporary file, AudioScene sets up an engine over it, and Build creates the audio objects; tests
 * then advance frames and read the mixer, the button picture and the recorded voices. Two scenes
 * built one after the other on the same path act as successive runs, so the SettingsFile must
 * outlive both.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/platform/settings.h"
#include "engine/ui/image.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"
#include "game/core/awake_start_managers.h"
#include "game/core/singleton.h"
#include "tests/game/audio/tone_audio.h"

namespace audiotest {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::ClipPtr;
using engine::audio::RecordingBackend;

inline std::shared_ptr<engine::ui::Sprite> Named(const std::string& name) {
  auto sprite = std::make_shared<engine::ui::Sprite>();
  sprite->name = name;
  return sprite;
}

// A settings file of its own per test, removed afterwards.
class SettingsFile {
 public:
  SettingsFile() {
    // Null when no test is running, so a SettingsFile can only be created during a test.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("td_audio_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // The object's address is part of the name and can recur, so a folder left under that name is
    // emptied first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~SettingsFile() { std::filesystem::remove_all(dir_); }
  std::string path() const { return (dir_ / "settings.json").string(); }
  // What a later run of the application reads back.
  float StoredOnDisk(const std::string& key, float absent = 12345.0f) const {
    // A new Settings object loads the file itself, so a value that the running scene holds only in
    // memory is not seen. A missing key gives 12345, which matches no level in use.
    engine::platform::Settings fresh(path());
    return fresh.GetFloat(key, absent);
  }

 private:
  std::filesystem::path dir_;
};

// One application run: an engine over a settings file, the recording backend, and the
// scene's audio objects wired as a scene would wire them.
struct AudioScene {
  explicit AudioScene(const std::string& settingsPath)
      : settings(engine.AddSystem<engine::platform::Settings>(settingsPath)),
        audio(engine.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>())),
        rec(*audio.recording()),
        runner(engine) {
    // The manager is reached through a static Instance, so anything an earlier scene left there is
    // cleared before this one is built.
    AudioManager::ResetForTests();
  }

  // Builds the scene; its creation-time initialisation runs at once, its start with the first frame.
  void Build() {
    engine.Instantiate([&] {
      const ToneAudio a = BuildToneAudio(engine, so);
      manager = a.manager;
      sfxSource = a.sfxSource;
      musicSource = a.musicSource;
      music = a.music;
      widget = a.widget;
      image = a.image;
      // The same pointers that ShowsOn and ShowsOff compare with.
      widget->onSprite = onSprite;
      widget->offSprite = offSprite;

      auto& awake = engine.CreateObject("AwakeManager").AddComponent<AwakeManager>();
      awake.objs.push_back(&manager->gameObject());
      return 0;
    });
  }
  void Frames(int n) { runner.RunFrames(static_cast<std::uint64_t>(n)); }

  float MixerLevel(const char* name) const {
    // An unknown name is reported as a test failure, but the call still returns.
    float db = 999.0f;
    EXPECT_TRUE(audio.mixer().GetFloat(name, db));
    return db;
  }
  // Sprite and colour must both match, white for on and half grey for off, so a half-updated
  // button satisfies neither check.
  bool ShowsOn() const { return image->sprite == onSprite && image->color == glm::vec4(1.0f); }
  bool ShowsOff() const { return image->sprite == offSprite && image->color == glm::vec4(0.5f, 0.5f, 0.5f, 1.0f); }

  engine::Engine engine;
  engine::platform::Settings& settings;
  AudioSystem& audio;
  RecordingBackend& rec;
  engine::HeadlessRunner runner;
  // Reads audio while being initialised, so it has to stay declared after it.
  std::shared_ptr<AudioSettings> so = [this] {
    auto s = std::make_shared<AudioSettings>();
    s->mixer = audio.mixerPtr();
    return s;
  }();
  std::shared_ptr<engine::ui::Sprite> onSprite = Named("SoundOn");
  std::shared_ptr<engine::ui::Sprite> offSprite = Named("SoundOff");

  // Null until Build has run.
  AudioManager* manager = nullptr;
  AudioSource* sfxSource = nullptr;
  AudioSource* musicSource = nullptr;
  BackgroundMusic* music = nullptr;
  SFXUI* widget = nullptr;
  engine::ui::Image* image = nullptr;
};

}  // namespace audiotest
