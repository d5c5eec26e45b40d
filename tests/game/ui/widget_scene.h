/*
 * Builds a headless scene in the constructor, so each test starts with a fresh engine, canvas and
 * awake update dispatcher. Tests place widgets with Element and drive the scene through the
 * runner. AddAudioManager is a separate call, for tests that need sound: it wires a click tone
 * into a manager, and ClickSounds then counts that tone's voices in the recording backend.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_widgets.h"
#include "game/core/update_managers.h"

namespace widgettest {

// A phone-sized screen canvas (1080 × 1920 at scale 1, so canvas units are pixels from the lower left)
// with the event system, animation, recorded audio, memory-only settings and the update dispatcher.
class WidgetScene : public testing::Test {
 protected:
  // Members initialise in declaration order, whatever the order written here. The recording
  // reference can be taken because the audio system has just been given a RecordingBackend.
  WidgetScene()
      : events(engine.AddSystem<engine::ui::EventSystem>(engine)),
        animation(engine.AddSystem<engine::anim::AnimationSystem>()),
        audio(engine.AddSystem<engine::audio::AudioSystem>(std::make_unique<engine::audio::RecordingBackend>())),
        recording(*audio.recording()),
        runner(engine) {
    engine.AddSystem<engine::platform::Settings>();
    AudioManager::ResetForTests();
    engine.screen.SetSize(1080, 1920);
    canvasObject = &engine.CreateObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    canvasObject->AddComponent<engine::ui::CanvasScaler>();
    updates = &engine.CreateObject("UpdateManager").AddComponent<UpdateManager>();
    // Woken by hand, so the dispatcher has had its awake call before the test body runs.
    updates->ManagedAwake();
  }

  // An element of the canvas with its lower-left corner at `pos`; its image takes the pointer.
  engine::GameObject& Element(const std::string& name, glm::vec2 pos, glm::vec2 size,
                              engine::GameObject* parent = nullptr) {
    auto& rt = engine::ui::CreateUiObject(parent ? *parent : *canvasObject, name);
    // With both anchors and the pivot at the lower left, the anchored position is the corner and
    // the size delta is the full size: pos {100, 200} with size {300, 80} covers x 100 to 400 and
    // y 200 to 280 of the parent.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    rt.gameObject().AddComponent<engine::ui::Image>();
    return rt.gameObject();
  }

  // The scene's audio manager as a scene wires it; only the click sound matters here.
  void AddAudioManager() {
    auto& musicObject = engine.CreateObject("Music");
    auto& music = musicObject.AddComponent<BackgroundMusic>();
    music.source = &musicObject.AddComponent<engine::audio::AudioSource>();
    auto& soundButton = engine.CreateObject("SoundButton");
    soundButton.AddComponent<engine::ui::Image>();
    auto& managerObject = engine.CreateObject("AudioManager");
    auto& manager = managerObject.AddComponent<AudioManager>();
    manager.source = &managerObject.AddComponent<engine::audio::AudioSource>();
    manager.audioSettings = std::make_shared<AudioSettings>();
    manager.audioSettings->mixer = audio.mixerPtr();
    manager.SFXUI = &soundButton.AddComponent<SFXUI>();
    manager.bgMusic = &music;
    // ClickSounds looks voices up by this name, so the two strings must stay equal.
    manager.clickSFX = engine::audio::MakeTone("Click", 880.0f, 0.05f, 22050, 0.3f);
    // Comes last, once every field set above is in place.
    manager.ManagedAwake();
  }
  std::size_t ClickSounds() const { return recording.VoicesOf("Click").size(); }

  static std::shared_ptr<const engine::anim::AnimatorController> Controller(const std::string& json) {
    auto controller = engine::anim::AnimatorController::FromText(json, "Test.json");
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // failed parse the caller still gets the empty pointer.
    EXPECT_TRUE(controller) << json;
    return controller;
  }

  // Must stay the first member: the references and the runner below are initialised from it, and
  // it is destroyed after them.
  engine::Engine engine;
  engine::ui::EventSystem& events;
  engine::anim::AnimationSystem& animation;
  engine::audio::AudioSystem& audio;
  engine::audio::RecordingBackend& recording;
  engine::HeadlessRunner runner;
  engine::GameObject* canvasObject = nullptr;
  UpdateManager* updates = nullptr;
};

}  // namespace widgettest
