/*
 * Supplies what drawn elements have in common: quads built from triangles, cached look-ups of the
 * rectangle and canvas, a default hit test, animated colour, and the check that tells whether the
 * triangles must be made again.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_revision.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// Both triangles share the diagonal from lower left to upper right and wind the same way,
// clockwise with y up.
void MeshBuilder::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  const UiVertex bl{min, uvMin, color};
  const UiVertex tl{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  const UiVertex tr{max, uvMax, color};
  const UiVertex br{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  AddTriangle(bl, tl, tr);
  AddTriangle(tr, br, bl);
}

Graphic::Graphic() { NoteComponentMadeOrDestroyed(); }
Graphic::~Graphic() { NoteComponentMadeOrDestroyed(); }

bool Graphic::MeshInputsChanged() {
  const std::uint32_t rectChanges = rectTransform().rectChangeCount();
  // seen_ makes the first call report a change whatever the colour and count are.
  if (seen_ && color == seenColor_ && rectChanges == seenRectChanges_) return false;
  seen_ = true;
  seenColor_ = color;
  seenRectChanges_ = rectChanges;
  return true;
}

RectTransform& Graphic::rectTransform() {
  if (RectTransform* rt = rect_.get()) return *rt;
  RectTransform& rt = RectOf(gameObject());
  rect_ = &rt;
  return rt;
}

Canvas* Graphic::canvas() {
  if (Canvas* c = canvas_.get()) return c;
  Canvas* c = gameObject().GetComponentInParent<Canvas>();
  // A null result is not kept as an answer: the next call searches again.
  canvas_ = c;
  return c;
}

bool Graphic::IsRaycastHit(glm::vec2 local) { return rectTransform().rect().Contains(local); }

bool Graphic::SetAnimatedValue(const std::string& property, float value) {
  if (property == "color.r") {
    color.r = value;
  } else if (property == "color.g") {
    color.g = value;
  } else if (property == "color.b") {
    color.b = value;
  } else if (property == "color.a") {
    color.a = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine::ui
