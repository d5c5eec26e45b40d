#include "game/scenes/menu_progress_layout.h"

#include "engine/ui/ui.h"
#include "game/scenes/screen_builder.h"
#include "game/scenes/sprite_content.h"
#include "game/ui/game_ui_manager.h"

void MenuProgress(engine::GameObject& menu, GameUIManager& ui) {
  auto& plate = engine::ui::CreateUiObject(menu, "Progress");
  plate.SetSizeDelta({620, 170});
  plate.SetAnchoredPosition({0, 320});
  auto& face = plate.gameObject().AddComponent<engine::ui::Image>();
  face.color = {0.05f, 0.08f, 0.12f, 0.72f};
  face.sprite = SpriteShelf::Of(menu.engine()).Get(sprite_content::PANEL);
  face.raycastTarget = false;
  auto& level = screen::Label(plate.gameObject(), "Level", "", 72, {0, 30}, {600, 90});
  level.resizeTextForBestFit = true;
  level.resizeTextMaxSize = 72;
  level.resizeTextMinSize = 36;
  ui.menuLevelText = &level;
  auto& biome = screen::Label(plate.gameObject(), "Biome", "", 56, {0, -42}, {500, 70});
  biome.color = {1.0f, 0.86f, 0.50f, 1};
  biome.resizeTextForBestFit = true;
  biome.resizeTextMaxSize = 56;
  biome.resizeTextMinSize = 28;
  ui.menuBiomeText = &biome;
}
