#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "game/core/lifecycle.h"
#include "game/save/save_types.h"

// Brings the scene from a loaded save to a level ready to play: the save-dependent objects,
// the biome's backdrop and ground, the level of the saved number, the player and the screen.
class InitializerAfterLoad : public engine::Component, public IAwakable {
 public:
  static engine::Ref<InitializerAfterLoad> Instance;
  static constexpr int LAST_LEVEL_TEMPLATE = 43;
  static constexpr int FIRST_REPLAY_TEMPLATE = 20;

  // Builds a biome's backdrop, inactive; only the saved biome's one is built, as only it is shown.
  std::function<engine::GameObject&(BiomeType)> buildBackdrop;
  engine::Ref<engine::GameObject> backdrop;
  engine::render::MaterialPtr grass, darkGrass, snow, sand;
  std::vector<engine::Ref<engine::ui::Text>> allTexts;
  std::shared_ptr<engine::ui::Font> noOutlineFont;
  std::vector<engine::Ref<engine::GameObject>> Initializables;
  // Builds the level of a saved level number; the scene composition sets it.
  engine::GameObject& (*makeLevel)(engine::Engine& engine, int savedLevel) = nullptr;

  void ManagedAwake() override;
  void InitMe();
  void SetIOsFont();

  // The template number for a saved level: itself up to 43, else a fresh draw from 20 to 43.
  static int LevelTemplateNumber(int savedLevel, engine::Random& random);
  static std::string LevelTemplatePath(int templateNumber) { return "Levels/Level_" + std::to_string(templateNumber); }
};
