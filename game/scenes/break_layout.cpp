#include "game/scenes/break_layout.h"

#include "engine/ui/ui.h"
#include "game/ads/stand_in_break.h"
#include "game/look/sprite_content.h"
#include "game/scenes/screen_builder.h"

namespace {

engine::ui::Image& BreakPicture(engine::GameObject& parent, const char* name, const char* sprite, glm::vec2 pos,
                                glm::vec2 size) {
  auto& image = screen::Picture(parent, name, pos, size);
  image.sprite = SpriteShelf::Of(parent.engine()).Get(sprite);
  return image;
}

// Both texts change with the language: they shrink rather than spill out of their boxes.
engine::ui::Text& BreakLabel(engine::GameObject& parent, const char* name, int size, glm::vec2 pos, glm::vec2 box) {
  auto& text = screen::Label(parent, name, "", size, pos, box);
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = size;
  // The text may shrink to half its size: the title from 100 to 50, the countdown from 72 to 36.
  text.resizeTextMinSize = size / 2;
  return text;
}

}  // namespace

void BreakLayout(engine::GameObject& root) {
  // The holder stays active so the break counts down while its panel is hidden.
  auto& holder = engine::ui::CreateUiObject(root, "StandInBreak");
  // Anchors at opposite corners with no extra size make the holder as large as its parent,
  // whatever the screen.
  holder.SetAnchors({0, 0}, {1, 1});
  holder.SetSizeDelta({0, 0});
  auto& brk = holder.gameObject().AddComponent<StandInBreak>();
  auto& panel = screen::Panel(holder.gameObject(), "BreakPanel", {0.08f, 0.12f, 0.18f, 1});
  auto& face = panel.gameObject();
  BreakPicture(face, "Icon", sprite_content::AD, {0, 330}, {220, 220});
  brk.titleText = &BreakLabel(face, "Title", 100, {0, 120}, {900, 160});
  brk.countdownText = &BreakLabel(face, "Countdown", 72, {0, -40}, {900, 120});
  auto& back = BreakPicture(face, "ProgressBack", sprite_content::PROGRESS_BACK, {0, -180}, {620, 48});
  back.color = {0, 0, 0, 0.5f};
  // A child of the bar's back and of the same size, so a full bar covers the back exactly and
  // moves along with it.
  auto& fill = BreakPicture(back.gameObject(), "ProgressFill", sprite_content::PROGRESS_FILL, {0, 0}, {620, 48});
  fill.color = {0.22f, 0.70f, 0.33f, 1};
  fill.type = engine::ui::Image::Type::Filled;
  fill.fillMethod = engine::ui::Image::FillMethod::Horizontal;
  // The bar starts empty and grows sideways as its fill amount is raised.
  fill.SetFillAmount(0);
  brk.progressFill = &fill;
  brk.panel = &face;
  face.SetActive(false);
}
