#include "game/ui/text_resizer.h"

#include "engine/ui/rect_transform.h"

using engine::ui::Axis;

namespace {

// A clamp that stays defined when a designer sets a minimum above the maximum: the minimum is tested first.
float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }

}  // namespace

glm::vec2 TextResizer::CurrentSize() const { return engine::ui::RectOf(gameObject()).rect().size(); }

float TextResizer::MinX() const { return Controls(Mode::Horizontal) ? minSize.x : CurrentSize().x - padding.x; }
float TextResizer::MaxX() const { return Controls(Mode::Horizontal) ? maxSize.x : CurrentSize().x - padding.x; }
float TextResizer::MinY() const { return Controls(Mode::Vertical) ? minSize.y : CurrentSize().y - padding.y; }
float TextResizer::MaxY() const { return Controls(Mode::Vertical) ? maxSize.y : CurrentSize().y - padding.y; }

void TextResizer::Update() {
  engine::ui::Text* t = text.get();
  if (!t) return;
  // Most frames change nothing; the layout below is the expensive part.
  const glm::vec2 size = CurrentSize();
  const glm::vec2 d = size - lastSize;
  if (t->text == lastText && glm::dot(d, d) < 1e-10f && !forceRefresh) return;

  lastText = t->text;
  const glm::vec2 preferred = t->GetPreferredSize({MaxX(), MaxY()});
  const float minX = MinX(), maxX = MaxX(), minY = MinY(), maxY = MaxY();
  auto& rect = engine::ui::RectOf(gameObject());
  if (Controls(Mode::Horizontal))
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, Clamp(preferred.x, minX, maxX) + padding.x);
  if (Controls(Mode::Vertical))
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, Clamp(preferred.y, minY, maxY) + padding.y);
  lastSize = CurrentSize();
  forceRefresh = false;
}
