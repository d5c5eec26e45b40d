/*
 * Builds the triangles of sprite and plain texture elements. Image::PopulateMesh fits the drawing
 * rectangle, then emits a full quad, a quad cut along one axis, or a fan around the centre for a
 * radial fill. RawImage draws one quad with a chosen part of its texture. Each MeshInputsChanged
 * compares the current inputs with those last seen, so changes to public fields are noticed
 * without setters.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 needs the added turn to become 270.
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

// The point where a ray from the centre at `degrees` leaves the square [-1, 1]².
glm::vec2 SquareEdgePoint(float degrees) {
  const float a = degrees * kPi / 180.0f;
  const glm::vec2 d(std::cos(a), std::sin(a));
  // Dividing by the larger component puts it at 1 or -1: 45 degrees gives the corner (1, 1). Sine
  // and cosine are never both zero, so the divisor is not zero.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

// The mesh code relies on this range: a cut stays inside the rectangle and a radial sweep stays
// within 360 degrees.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (sprite) rectTransform().SetSizeDelta(sprite->size());
}

bool Image::SetAnimatedValue(const std::string& property, float value) {
  if (property == "fillAmount") {
    SetFillAmount(value);
    return true;
  }
  return Graphic::SetAnimatedValue(property, value);
}

bool Image::MeshInputsChanged() {
  // Called before any comparison, so the base records its colour and rectangle even when the look
  // changed too. Otherwise the same change would be reported again on the next call.
  const bool base = Graphic::MeshInputsChanged();
  Look now{sprite.get(), 0, {0, 0}, {}, type, fillMethod, fillOrigin, fillClockwise, preserveAspect, fillAmount_};
  if (sprite) {
    now.texture = sprite->texture;
    now.textureSize = sprite->textureSize;
    now.rect = sprite->rect;
  }
  if (now == seenLook_) return base;
  seenLook_ = now;
  return true;
}

Rect Image::DrawingRect() {
  RectTransform& rt = rectTransform();
  Rect r = rt.rect();
  if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.height <= 0) return r;
  const float spriteRatio = sprite->rect.width / sprite->rect.height;
  const float rectRatio = r.width / r.height;
  const glm::vec2 pivot = rt.pivot();
  // The side with spare room shrinks and the pivot shares out the rest. A 2:1 sprite in a 300x100
  // rectangle becomes 200 wide, and a pivot of 0.5 moves it right by 50.
  if (rectRatio > spriteRatio) {
    const float old = r.width;
    r.width = r.height * spriteRatio;
    r.x += (old - r.width) * pivot.x;
  } else {
    const float old = r.height;
    r.height = r.width / spriteRatio;
    r.y += (old - r.height) * pivot.y;
  }
  return r;
}

void Image::PopulateMesh(MeshBuilder& out, float alpha) {
  const Rect r = DrawingRect();
  glm::vec4 c = color;
  c.a *= alpha;
  const glm::vec2 uvMin = sprite ? sprite->uvMin() : glm::vec2(0, 1);
  const glm::vec2 uvMax = sprite ? sprite->uvMax() : glm::vec2(1, 0);
  if (type == Type::Simple) {
    out.AddQuad(r.min(), r.max(), uvMin, uvMax, c);
    return;
  }
  const float f = fillAmount_;
  if (f <= 0.0f) return;
  if (fillMethod == FillMethod::Radial360) {
    AddRadial(out, r, uvMin, uvMax, c);
    return;
  }
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  glm::vec2 min = r.min(), max = r.max(), tMin = uvMin, tMax = uvMax;
  // Position and texture coordinates are cut by the same share, so the picture is cropped, not
  // squeezed. At 0.25 from origin 0, a span of 0..100 becomes 0..25 with the first quarter of the
  // texture.
  if (fillOrigin == 0) {
    max[axis] = min[axis] + (max[axis] - min[axis]) * f;
    tMax[axis] = tMin[axis] + (tMax[axis] - tMin[axis]) * f;
  } else {
    min[axis] = max[axis] - (max[axis] - min[axis]) * f;
    tMin[axis] = tMax[axis] - (tMax[axis] - tMin[axis]) * f;
  }
  out.AddQuad(min, max, tMin, tMax, c);
}

void Image::AddRadial(MeshBuilder& out, const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& c) const {
  static const float kStart[] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  // Angles grow counterclockwise, so a clockwise fill subtracts them.
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = fillAmount_ * 360.0f;

  // Fan outline in the unit square: the start ray, the corners passed, the end ray.
  std::vector<glm::vec2> outline{SquareEdgePoint(start)};
  std::vector<std::pair<float, glm::vec2>> corners;
  for (const glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
    const float angle = std::atan2(corner.y, corner.x) * 180.0f / kPi;
    // The distance travelled from the start ray to the corner. Clockwise from 270 with half
    // filled, the sweep is 180: the lower-left corner lies at 45 and the upper-left at 135, so
    // both are kept, while the right-hand ones at 225 and 315 are not.
    const float along = Wrap360(dir > 0 ? angle - start : start - angle);
    if (along > 0.0f && along < sweep) corners.push_back({along, corner});
  }
  // The fan needs the corners in the order the sweep passes them, which depends on start and
  // direction.
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& corner : corners) outline.push_back(corner.second);
  // At a full fill this meets the start point again and closes the shape, with all four corners
  // between.
  outline.push_back(SquareEdgePoint(start + dir * sweep));

  auto vertex = [&](glm::vec2 unit) {
    // Maps the unit square's -1..1 to 0..1, one fraction that serves both the rectangle and the
    // texture.
    const glm::vec2 t = (unit + 1.0f) * 0.5f;
    return UiVertex{r.min() + t * r.size(), uvMin + t * (uvMax - uvMin), c};
  };
  const UiVertex center = vertex({0, 0});
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
    out.AddTriangle(center, vertex(outline[i]), vertex(outline[i + 1]));
}

bool RawImage::MeshInputsChanged() {
  const bool base = Graphic::MeshInputsChanged();
  if (texture == seenTexture_ && uvRect == seenUvRect_) return base;
  seenTexture_ = texture;
  seenUvRect_ = uvRect;
  return true;
}

void RawImage::PopulateMesh(MeshBuilder& out, float alpha) {
  const Rect r = rectTransform().rect();
  glm::vec4 c = color;
  c.a *= alpha;
  // uvRect counts up from the picture's bottom; texture rows run down from its top.
  const glm::vec2 uvMin(uvRect.x, 1.0f - uvRect.y);
  // A uvRect from y 0 to 0.5 gives v from 1 to 0.5, the lower half of the picture.
  const glm::vec2 uvMax(uvRect.xMax(), 1.0f - uvRect.yMax());
  out.AddQuad(r.min(), r.max(), uvMin, uvMax, c);
}

}  // namespace engine::ui
