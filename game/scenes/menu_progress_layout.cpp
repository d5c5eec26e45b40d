/*
 * Builds the menu's progress plate, a dark translucent panel set 168 below the title's height,
 * with two empty labels side by side. Pointers to the labels go to the screen manager, which
 * writes the texts.
 */
#include "game/scenes/menu_progress_layout.h"

#include "engine/ui/ui.h"
#include "game/look/sprite_content.h"
#include "game/scenes/screen_builder.h"
#include "game/ui/game_ui_manager.h"

// One row just under the title, above the character's head: the level on the left, the biome on the right.
void MenuProgress(engine::GameObject& menu, GameUIManager& ui, float titleHeight) {
  auto& plate = engine::ui::CreateUiObject(menu, "Progress");
  plate.SetAnchors({0.5f, titleHeight}, {0.5f, titleHeight});
  plate.SetSizeDelta({660, 96});
  plate.SetAnchoredPosition({0, -168});
  auto& face = plate.gameObject().AddComponent<engine::ui::Image>();
  face.color = {0.05f, 0.08f, 0.12f, 0.72f};
  face.sprite = SpriteShelf::Of(menu.engine()).Get(sprite_content::PANEL);
  face.raycastTarget = false;
  // The two boxes share the 660 wide plate: this one runs from -310 to 10 and the biome's from 30
  // to 310, which leaves 20 between them and at each end.
  auto& level = screen::Label(plate.gameObject(), "Level", "", 60, {-150, 0}, {320, 80});
  level.resizeTextForBestFit = true;
  level.resizeTextMaxSize = 60;
  level.resizeTextMinSize = 30;
  ui.menuLevelText = &level;
  auto& biome = screen::Label(plate.gameObject(), "Biome", "", 56, {170, 0}, {280, 80});
  biome.color = {1.0f, 0.86f, 0.50f, 1};
  biome.resizeTextForBestFit = true;
  biome.resizeTextMaxSize = 56;
  biome.resizeTextMinSize = 28;
  ui.menuBiomeText = &biome;
}
