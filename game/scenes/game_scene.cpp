#include "game/scenes/game_scene.h"

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/ads/ads_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/background_music.h"
#include "game/audio/sound_content.h"
#include "game/core/awake_start_managers.h"
#include "game/core/singleton.h"
#include "game/core/update_managers.h"
#include "game/economy/inventory_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/initializer_after_load.h"
#include "game/flow/sign_in_gate.h"
#include "game/input/free_player_movement.h"
#include "game/input/world_click_input.h"
#include "game/localisation/translation_manager.h"
#include "game/look/palette.h"
#include "game/look/props.h"
#include "game/motion/circle_vfx.h"
#include "game/motion/hit_vfx.h"
#include "game/motion/money_vfx.h"
#include "game/remote/screenshot.h"
#include "game/run/camera_follow_target.h"
#include "game/run/run_progress_bar.h"
#include "game/run/player.h"
#include "game/save/save_on_focus_loss.h"
#include "game/scenes/character_builder.h"
#include "game/scenes/level_choice.h"
#include "game/scenes/model_backdrop.h"
#include "game/scenes/screen_layout.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/notice_line.h"

namespace {

using engine::render::Material;

template <typename T>
T& Single(engine::Scene& scene, const char* name) {
  return scene.CreateObject(name).AddComponent<T>();
}

AudioManager& BuildAudio(engine::Scene& scene) {
  auto& engine = scene.engine();
  auto* audio = engine.GetSystem<engine::audio::AudioSystem>();
  auto& musicObject = scene.CreateObject("BackgroundMusic");
  auto& music = musicObject.AddComponent<BackgroundMusic>();
  auto& musicSource = musicObject.AddComponent<engine::audio::AudioSource>();
  musicSource.loop = true;
  music.source = &musicSource;
  auto& managerObject = scene.CreateObject("AudioManager");
  auto& manager = managerObject.AddComponent<AudioManager>();
  manager.source = &managerObject.AddComponent<engine::audio::AudioSource>();
  manager.audioSettings = std::make_shared<AudioSettings>();
  manager.bgMusic = &music;
  if (audio) {
    manager.audioSettings->mixer = audio->mixerPtr();
    LoadSoundContent(manager, *audio, engine.resources);
    LoadSoundContent(music, *audio, engine.resources);
  }
  return manager;
}

engine::GameObject& BuildCamera(engine::Scene& scene, engine::GameObject& character) {
  auto& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0, 9, -9});
  cam.transform().SetEulerAngles({32, 0, 0});
  cam.AddComponent<engine::render::Camera>().backgroundColor = {0.55f, 0.80f, 0.96f, 1};
  auto& follow = cam.AddComponent<CameraFollowTarget>();
  follow.target = &character;
  follow.offset = {0, 9, -9};
  follow.speed = 8.0f;  // close behind the run; the island walk sets its own pace
  auto& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::render::Light>();
  return cam;
}

}  // namespace

GameSceneParts BuildGameScene(engine::Scene& scene) {
  GameSceneParts parts;
  auto& dispatchers = scene.CreateObject("Dispatchers");
  parts.dispatchers = &dispatchers;
  auto& updates = dispatchers.AddComponent<UpdateManager>();
  auto& always = dispatchers.CreateChild("AlwaysUpdateManager").AddComponent<AlwaysUpdateManager>();
  auto& fixed = dispatchers.CreateChild("FixedUpdateManager").AddComponent<FixedUpdateManager>();

  auto& translations = Single<TranslationManager>(scene, "TranslationManager");
  auto& audio = BuildAudio(scene);
  auto& input = Single<WorldClickInput>(scene, "OrviInputManager");
  auto& inventory = Single<InventoryManager>(scene, "InventoryManager");
  Single<AdsManager>(scene, "AdsManager");
  auto& character = BuildCharacter(scene);
  parts.character = &character;
  parts.camera = &BuildCamera(scene, character);
  auto& ui = Single<GameUIManager>(scene, "GameUIManager");
  parts.screen = &BuildScreen(scene, ui, inventory, translations, audio, *character.GetComponent<FreePlayerMovement>());

  auto& init = Single<InitializerAfterLoad>(scene, "InizializerAfterLoad");
  init.makeLevel = &InstantiateLevelFor;
  init.buildBackdrop = [&scene](BiomeType biome) -> engine::GameObject& { return BuildBackdrop(scene, biome); };
  // Track grounds a shade apart from their land, so the run reads against the backdrop.
  init.grass = std::make_shared<Material>("Grass", glm::vec4(0.64f, 0.86f, 0.42f, 1));
  init.sand = std::make_shared<Material>("Sand", glm::vec4(0.96f, 0.80f, 0.52f, 1));
  init.snow = std::make_shared<Material>("Snow", glm::vec4(0.80f, 0.87f, 0.97f, 1));
  init.darkGrass = std::make_shared<Material>("DarkGrass", glm::vec4(0.40f, 0.66f, 0.32f, 1));
  auto& progress =
      Require(parts.screen->GetComponentInChildren<RunProgressBar>(true), "the run progress bar", "BuildGameScene");
  init.Initializables = {&inventory.gameObject(), &progress.gameObject()};

  // Wood chips where a bullet strikes, and a sparkle on the character when it picks up money.
  auto& hit = scene.CreateObject("HitVFX");
  models::Burst(hit, {palette::WOOD_LIGHT, palette::WOOD, 14, 6.0f, 0.28f, 0.5f, 1.2f});
  hit.AddComponent<HitVFX>();
  auto& money = character.CreateChild("MoneyVFX");
  money.transform().SetLocalPosition({0, 1.4f, 0});
  models::Burst(money, {palette::GOLD, {1, 1, 0.8f, 1}, 16, 3.5f, 0.3f, 0.55f, 0.3f});
  money.AddComponent<MoneyVFX>();

  // The ring of sparks that marks an unlocked island item.
  auto& circle = scene.CreateObject("CircleVFX");
  auto& sparks = circle.AddComponent<engine::render::ParticleSystem>();
  sparks.duration = 0.6f;
  sparks.startLifetime = engine::render::MinMax{0.6f};
  sparks.startSpeed = engine::render::MinMax{6.0f};
  sparks.startSize = engine::render::MinMax{0.35f};
  sparks.startColor = {1.0f, 0.86f, 0.3f, 1};
  sparks.bursts = {{0.0f, 40}};
  sparks.endAlphaMultiplier = 0.0f;
  circle.AddComponent<CircleVFX>();

  // A developer aid: the screenshot key saves the drawn screen.
  scene.CreateObject("Screenshot").AddComponent<Screenshot>();
  NoticeLine::Build(scene);
  scene.CreateObject("SaveOnFocusLoss").AddComponent<SaveOnFocusLoss>();

  auto& game = Single<GameManager>(scene, "GameManager");
  auto& authentication = Single<AuthenticationManager>(scene, "AuthenticationManager");
  auto& auth = Single<SignInGate>(scene, "OrviAuth");

  // The initialisation order. The dispatchers come first (nothing registers before them); the
  // translations before any text is filled; the audio manager reads its stored levels early; the
  // inventory and the run progress bar (both after-load initialisables), the player and the screen
  // manager set their Instance before loading uses them; the after-load initialiser and the game
  // manager before the sign-in gate, which is last: its first check finds the game manager and runs
  // the whole loading chain inside this pass, so the level is built before the first frame.
  auto& awake = Single<AwakeManager>(scene, "AwakeManager");
  for (engine::Component* c : std::initializer_list<engine::Component*>{
           &updates, &always, &fixed, &translations, &audio, &input, &inventory, &progress,
           character.GetComponent<Player>(), &ui, &init, &game, &authentication, &auth})
    awake.objs.emplace_back(&c->gameObject());
  auto& start = Single<StartManager>(scene, "StartManager");
  start.objs.emplace_back(parts.camera);
  return parts;
}

void RegisterGameScene(engine::Engine& engine) {
  engine.RegisterScene(GAME_SCENE, [](engine::Scene& scene) { BuildGameScene(scene); });
}
