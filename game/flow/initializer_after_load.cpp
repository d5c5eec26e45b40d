/*
 * Turns a loaded save into a playable level in one pass, InitMe, and then destroys its own object.
 * The save-dependent objects go first, then the fonts, the backdrop and the level; the player and
 * the screen come last, once the level stands. Instance is set in ManagedAwake.
 */
#include "game/flow/initializer_after_load.h"

#include "engine/core/engine.h"
#include "game/core/singleton.h"
#include "game/localisation/translation_manager.h"
#include "game/run/level.h"
#include "game/run/player.h"
#include "game/save/player_save.h"
#include "game/ui/game_ui_manager.h"

engine::Ref<InitializerAfterLoad> InitializerAfterLoad::Instance;

void InitializerAfterLoad::ManagedAwake() { Instance = this; }

// With savedLevel 43 the result is 43; with 44 the draw is Range(20, 44), whose upper end is
// excluded, so 43 is the highest template.
int InitializerAfterLoad::LevelTemplateNumber(int savedLevel, engine::Random& random) {
  if (savedLevel <= LAST_LEVEL_TEMPLATE) return savedLevel;
  return random.Range(FIRST_REPLAY_TEMPLATE, LAST_LEVEL_TEMPLATE + 1);
}

void InitializerAfterLoad::InitMe() {
  const char* caller = "InizializerAfterLoad.InitMe";
  for (auto& obj : Initializables)
    Require(Require(obj, "an Inizializables entry", caller).GetComponent<IInitializableAfterSaveLoad>(),
            "IInizializableAfterSaveLoad component", caller)
        .InitializeAfterLoad();
  // The font swap must come before the clear, because SetIOsFont walks allTexts. Afterwards
  // neither the list nor the font is needed here, so both references are dropped.
  if (!TranslationManager::IsRussian) {
    SetIOsFont();
    allTexts.clear();
    noOutlineFont.reset();
  }
  const int level = PlayerSave::GetLevel();
  const BiomeType biome = PlayerSave::GetCurrentBiome();
  engine::render::MaterialPtr ground;
  switch (biome) {
    case BiomeType::Hills: ground = grass; break;
    case BiomeType::Desert: ground = sand; break;
    case BiomeType::Snow: ground = snow; break;
    case BiomeType::Forest: ground = darkGrass; break;
    // An unlisted biome leaves ground null: no backdrop is built, yet the level is still made and
    // receives the null ground.
    default: break;
  }
  if (ground && buildBackdrop) {
    backdrop = &buildBackdrop(biome);
    backdrop->SetActive(true);
  }
  engine::GameObject& root = Require(makeLevel, "makeLevel", caller)(engine(), level);
  Require(root.GetComponent<Level>(), "the level template's Level", caller).InitMe(ground, biome);
  Require(Player::Self, "Player.Self", caller).InitMe();
  Require(GameUIManager::Instance, "GameUIManager.Instance", caller).InitAfterLoadSave();
  engine::Destroy(&gameObject());
}

void InitializerAfterLoad::SetIOsFont() {
  const auto platform = engine().app.platform;
  if (platform != engine::PlatformKind::IPhonePlayer && platform != engine::PlatformKind::OSXPlayer) return;
  // Entries whose text is already gone are skipped.
  for (auto& t : allTexts)
    if (engine::ui::Text* text = t.get()) text->font = noOutlineFont;
}
