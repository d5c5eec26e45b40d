#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/settings.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_manager.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/input/free_player_movement.h"
#include "game/input/floating_joystick.h"
#include "game/run/bullet.h"
#include "game/run/camera_follow_target.h"
#include "game/run/gun.h"
#include "game/run/layers.h"
#include "game/run/player.h"
#include "game/run/player_finish_animation.h"
#include "game/run/player_movement.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/next_level_button.h"
#include "game/ui/tap_button.h"
#include "game/widgets/value_ui.h"
#include "tests/game/audio/tone_audio.h"

namespace runtest {

// A run scene built in code: an engine with real physics on the game's layers, animation, recorded
// audio, memory-only settings and a temporary data folder; the update dispatcher, the audio manager
// with named clips, the inventory with its two displays, and the character — a capsule controller on
// the Player layer at the track's start, carrying Player, PlayerMovement, PlayerFinishAnimation, its
// animation controller and a gun with a pool of real bullets.
class RunScene : public testing::Test {
 protected:
  static constexpr float kCapsuleRadius = 0.5f;
  static constexpr float kCapsuleHeight = 2.0f;

  RunScene()
      : physics(engine.AddSystem<engine::physics::PhysicsWorld>()),
        animation(engine.AddSystem<engine::anim::AnimationSystem>()),
        audio(engine.AddSystem<engine::audio::AudioSystem>(std::make_unique<engine::audio::RecordingBackend>())),
        recording(*audio.recording()),
        input(engine.AddSystem<engine::input::InputSystem>()),
        events(engine.AddSystem<engine::ui::EventSystem>(engine)),
        runner(engine) {
    engine.AddSystem<engine::platform::Settings>();
    game::ApplyGameLayers(physics);
    char pattern[] = "/tmp/td_run_XXXXXX";
    dataDir_ = mkdtemp(pattern);
    engine.app.dataPath = dataDir_;
    PlayerSave::ResetForTests();
    Player::ResetForTests();
    PlayerMovement::ResetForTests();
    FreePlayerMovement::ResetForTests();
    AudioManager::ResetForTests();
    InventoryManager::ResetForTests();
    engine.Instantiate([&] {
      BuildDispatchers();
      BuildAudio();
      BuildInventory();
      BuildCharacter();
      return 0;
    });
    updates->ManagedAwake();
    audioManager->ManagedAwake();
    inventory->ManagedAwake();
    inventory->InitializeAfterLoad();
    player->ManagedAwake();
  }
  ~RunScene() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  // An object with a box trigger on `layer`, centred `size.y / 2` above `position`.
  engine::GameObject& TriggerBox(const std::string& name, int layer, glm::vec3 position, glm::vec3 size,
                                 engine::GameObject* parent = nullptr) {
    auto& object = parent ? parent->CreateChild(name) : engine.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<engine::physics::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = {0.0f, size.y * 0.5f, 0.0f};
    return object;
  }

  // Moves the character forward through its controller at `speed` units per second, one frame at a
  // time, until it has gone `distance` (the trigger contacts go out at the physics steps between).
  void RunForward(float distance, float speed = 6.0f) {
    float gone = 0.0f;
    while (gone < distance) {
      const float step = std::min(distance - gone, speed * runner.frameSeconds());
      controller->Move({0.0f, 0.0f, step});
      gone += step;
      runner.Step();
    }
    runner.RunFrames(2);  // the contacts of the last moves
  }
  void Frames(int n) { runner.RunFrames(static_cast<std::uint64_t>(n)); }

  // The screen manager as far as the run uses it: the shared sprites, the game-over window (hidden)
  // and the next-level button (not pressable). Opt-in: it claims the instance.
  GameUIManager& AddGameUIManager() {
    auto& manager = engine.CreateObject("GameUIManager").AddComponent<GameUIManager>();
    auto sprite = [](const char* name) {
      auto s = std::make_shared<engine::ui::Sprite>();
      s->name = name;
      return s;
    };
    manager.woodSprite = sprite("Wood");
    manager.moneySprite = sprite("Money");
    manager.adSprite = sprite("Ad");
    auto& window = engine.CreateObject("GameOverWindow");
    window.SetActive(false);
    manager.gameOverWindow = &window;
    auto& button = engine.CreateObject("NextLevelButton");
    button.AddComponent<engine::ui::CanvasGroup>().alpha = 0.5f;
    button.AddComponent<engine::anim::Animator>().SetEnabled(false);
    button.AddComponent<TapButton>().Disable();
    manager.nextLevelButton = &button.AddComponent<NextLevelButton>();
    button.SetActive(false);
    manager.ManagedAwake();
    return manager;
  }
  bool GameOverShown() const {
    return GameUIManager::Instance && GameUIManager::Instance->gameOverWindow->activeSelf();
  }
  bool NextLevelButtonPressable() const {
    return GameUIManager::Instance && GameUIManager::Instance->nextLevelButton->GetComponent<TapButton>()->isEnable;
  }
  bool NextLevelButtonShown() const {
    return GameUIManager::Instance && GameUIManager::Instance->nextLevelButton->gameObject().activeSelf();
  }
  // A fresh player's save, loaded from the empty data folder (opt-in: it sets the levels to a new
  // save's), so that save points write the file.
  void LoadSave() { PlayerSave::LoadLocalSave(); }
  bool SaveFileWritten() const {
    return std::filesystem::exists(engine.app.dataPath + "/_" + PlayerSave::PLAYER_SAVE_NAME + ".xifer");
  }

  // The controller of the attempt, for the calls the run makes to it (game over, save).
  GameManager& AddGameManager() {
    auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
    manager.ManagedAwake();
    return manager;
  }

  // The floating joystick as the island's screen carries it: a full-screen touch area holding the
  // joystick graphic (with its canvas group) and, inside it, the knob bound to the gamepad's left stick.
  FloatingJoystick& Joystick(float knobRange = 100.0f) {
    return *engine.Instantiate([&] {
      auto& canvas = engine.CreateObject("JoystickCanvas");
      canvas.AddComponent<engine::ui::Canvas>();
      canvas.AddComponent<engine::ui::CanvasScaler>();
      auto& area = engine::ui::CreateUiObject(canvas, "JoystickArea");
      area.SetAnchors({0, 0}, {1, 1});
      area.SetSizeDelta({0, 0});
      area.gameObject().AddComponent<engine::ui::Image>().color = {1, 1, 1, 0};
      auto* joystick = &area.gameObject().AddComponent<FloatingJoystick>();
      auto& graphic = engine::ui::CreateUiObject(area.gameObject(), "Joystick");
      graphic.SetAnchors({0, 0}, {0, 0});
      graphic.SetSizeDelta({300, 300});
      graphic.gameObject().AddComponent<engine::ui::CanvasGroup>();
      graphic.gameObject().AddComponent<engine::ui::Image>();
      auto& knob = engine::ui::CreateUiObject(graphic.gameObject(), "Knob");
      knob.SetSizeDelta({100, 100});
      knob.gameObject().AddComponent<engine::ui::Image>();
      auto& stick = knob.gameObject().AddComponent<engine::ui::OnScreenStick>();
      stick.movementRange = knobRange;
      stick.controlPath = "<Gamepad>/leftStick";
      return joystick;
    });
  }
  // The island's free walk on the character, with its joystick (hidden from its first frame on).
  FreePlayerMovement& AddFreeMovement(float movementSpeed = 3.0f, float rotationSpeed = 10.0f) {
    auto& free = character->AddComponent<FreePlayerMovement>();
    free.movementSpeed = movementSpeed;
    free.rotationSpeed = rotationSpeed;
    free.joystick = &Joystick();
    return free;
  }
  // The main camera with its follow component, placed on target + offset and registered as the
  // start dispatcher does.
  CameraFollowTarget& MainCamera(engine::GameObject* target, glm::vec3 offset, float speed) {
    auto& object = engine.CreateObject("Main Camera");
    object.SetTag(engine::render::Camera::kMainCameraTag);
    object.AddComponent<engine::render::Camera>();
    auto& follow = object.AddComponent<CameraFollowTarget>();
    follow.target = target;
    follow.offset = offset;
    follow.speed = speed;
    if (target) object.transform().SetPosition(target->transform().position() + offset);
    follow.ManagedStart();
    return follow;
  }

  // The run as the play control starts it: forward at the run speed, steered by nobody.
  void StartRun() { movement->StartGame(); }
  bool Running() const { return updates->updatables.IndexOf(movement) >= 0; }
  float CharacterZ() const { return character->transform().position().z; }

  void SetWood(int pWood) { inventory->currentWoodAmount = pWood; }
  int Wood() const { return inventory->GetWood(); }
  std::size_t Sounds(const std::string& clip) const { return recording.VoicesOf(clip).size(); }

  engine::Engine engine;
  engine::physics::PhysicsWorld& physics;
  engine::anim::AnimationSystem& animation;
  engine::audio::AudioSystem& audio;
  engine::audio::RecordingBackend& recording;
  engine::input::InputSystem& input;
  engine::ui::EventSystem& events;
  engine::HeadlessRunner runner;

  UpdateManager* updates = nullptr;
  AudioManager* audioManager = nullptr;
  InventoryManager* inventory = nullptr;
  engine::GameObject* character = nullptr;
  engine::physics::CharacterController* controller = nullptr;
  Player* player = nullptr;
  PlayerMovement* movement = nullptr;
  PlayerFinishAnimation* finishAnimation = nullptr;
  engine::anim::Animator* animator = nullptr;
  Gun* gun = nullptr;
  engine::GameObject* muzzle = nullptr;

 private:
  void BuildDispatchers() { updates = &engine.CreateObject("UpdateManager").AddComponent<UpdateManager>(); }

  void BuildAudio() {
    auto settings = std::make_shared<AudioSettings>();
    settings->mixer = audio.mixerPtr();
    audioManager = audiotest::BuildToneAudio(engine, settings).manager;
  }

  ValueUI& Display(engine::GameObject& canvas, const std::string& name) {
    auto& rt = engine::ui::CreateUiObject(canvas, name);
    auto& value = rt.gameObject().AddComponent<ValueUI>();
    value.valueText = &engine::ui::CreateUiObject(rt.gameObject(), "Text").gameObject().AddComponent<engine::ui::Text>();
    value.iconT = &engine::ui::CreateUiObject(rt.gameObject(), "Icon").gameObject();
    return value;
  }

  void BuildInventory() {
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::CanvasScaler>();
    inventory = &engine.CreateObject("InventoryManager").AddComponent<InventoryManager>();
    inventory->woodUI = &Display(canvas, "Wood");
    inventory->moneyUI = &Display(canvas, "Money");
  }

  void BuildCharacter() {
    character = &engine.CreateObject("Player");
    character->SetLayer(game::Layers::Player);
    character->transform().SetPosition({0.0f, kCapsuleHeight * 0.5f, 0.0f});
    controller = &character->AddComponent<engine::physics::CharacterController>();
    controller->radius = kCapsuleRadius;
    controller->height = kCapsuleHeight;
    animator = &character->AddComponent<engine::anim::Animator>();
    animator->LoadController("Animations/Player");
    muzzle = &character->CreateChild("Muzzle");
    muzzle->transform().SetLocalPosition({0.0f, 0.3f, 0.8f});
    gun = &character->AddComponent<Gun>();
    gun->gunsT = {muzzle, muzzle, muzzle};
    gun->bullet_prefab = [this]() -> Bullet* {
      auto& object = engine.CreateObject("Bullet");
      object.SetLayer(game::Layers::Bullet);
      object.AddComponent<engine::physics::SphereCollider>().radius = 0.15f;
      return &object.AddComponent<Bullet>();
    };
    movement = &character->AddComponent<PlayerMovement>();
    movement->animator = animator;
    finishAnimation = &character->AddComponent<PlayerFinishAnimation>();
    player = &character->AddComponent<Player>();
    player->movement = movement;
    player->animator = animator;
    player->gun = gun;
    player->walkSpeed = 5.0f;
    player->chopSpeed = 5.0f;
  }

  std::string dataDir_;
};

}  // namespace runtest
