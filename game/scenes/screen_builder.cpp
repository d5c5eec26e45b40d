/*
 * Makes the basic pieces of the screens, each a new child object with its components set up, and
 * returns a reference so the caller can adjust or wire it further. Button and Counter are put
 * together from the same parts, with Label for their text. Pictures and labels let presses
 * through, so a control beneath them still gets its own.
 */
#include "game/scenes/screen_builder.h"

#include "game/look/sprite_content.h"
#include "game/ui/tap_button.h"
#include "game/widgets/value_ui.h"

namespace screen {

engine::ui::RectTransform& Panel(engine::GameObject& parent, const std::string& name, glm::vec4 color) {
  auto& rt = engine::ui::CreateUiObject(parent, name);
  rt.SetAnchors({0, 0}, {1, 1});
  // With the anchors on the parent's opposite corners, size is counted as a difference from the
  // parent's, so zero means an exact fit.
  rt.SetSizeDelta({0, 0});
  rt.gameObject().AddComponent<engine::ui::Image>().color = color;
  return rt;
}

engine::ui::Image& Picture(engine::GameObject& parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           glm::vec4 color) {
  auto& rt = engine::ui::CreateUiObject(parent, name);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text, int size,
                        glm::vec2 position, glm::vec2 box) {
  auto& rt = engine::ui::CreateUiObject(parent, name);
  rt.SetSizeDelta(box);
  rt.SetAnchoredPosition(position);
  auto& t = rt.gameObject().AddComponent<engine::ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = engine::ui::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

engine::GameObject& Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, std::function<void()> onClick) {
  auto& rt = engine::ui::CreateUiObject(parent, name);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  auto& face = rt.gameObject().AddComponent<engine::ui::Image>();
  face.color = color;
  // A clear button is a bare caption; the others wear the rounded face.
  if (color.a > 0.0f) face.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::BUTTON);
  auto& button = rt.gameObject().AddComponent<TapButton>();
  // Adds to the button's event, so callers may attach further handlers later; each runs on a
  // press.
  button.onClickEvent.AddListener(std::move(onClick));
  // The caption's size follows the button's height, cut to a whole number: a height of 130 gives
  // 58. It is made even for empty text, so it can be filled in later.
  Label(rt.gameObject(), "Caption", caption, static_cast<int>(size.y * 0.45f), {0, 0}, size).color = {1, 1, 1, 1};
  return rt.gameObject();
}

ValueUI& Counter(engine::GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                 glm::vec4 iconColor) {
  auto& rt = engine::ui::CreateUiObject(parent, name);
  rt.SetAnchors(anchor, anchor);
  // Pivot and anchor are the same point, so `position` is the offset between matching corners: an
  // anchor of {0, 1} ties the counter's top left to the parent's.
  rt.SetPivot(anchor);
  rt.SetSizeDelta({330, 110});
  rt.SetAnchoredPosition(position);
  auto& back = rt.gameObject().AddComponent<engine::ui::Image>();
  back.color = {0, 0, 0, 0.35f};
  back.sprite = SpriteShelf::Of(parent.engine()).Get(sprite_content::BUTTON);
  auto& icon = engine::ui::CreateUiObject(rt.gameObject(), "Icon");
  icon.SetAnchors({0, 0.5f}, {0, 0.5f});
  icon.SetSizeDelta({80, 80});
  icon.SetAnchoredPosition({60, 0});
  icon.gameObject().AddComponent<engine::ui::Image>().color = iconColor;
  // The icon covers 20 to 100 from the left edge; the text, centred 45 right of the middle of 330,
  // covers 100 to 320, so the two meet without overlapping.
  auto& text = Label(rt.gameObject(), "Value", "0", 64, {45, 0}, {220, 100});
  auto& value = rt.gameObject().AddComponent<ValueUI>();
  value.iconT = &icon.gameObject();
  value.valueText = &text;
  return value;
}

}  // namespace screen
