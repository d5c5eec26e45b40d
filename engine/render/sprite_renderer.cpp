/*
 * Sizes a sprite from its texture's pixels and turns it into two triangles in local space.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace engine::render {

Sprite Sprite::FromTexture(TextureId texture, glm::ivec2 pixelSize, float pixelsPerUnit) {
  Sprite s;
  s.texture = texture;
  // Zero or less falls back to 100, so the division is defined; 200 x 50 pixels then measure 2 x
  // 0.5 units.
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s.size = glm::vec2(std::max(pixelSize.x, 0), std::max(pixelSize.y, 0)) / ppu;
  return s;
}

void SpriteRenderer::AppendTriangles(std::vector<Vertex2D>& out) const {
  if (!sprite || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f) return;
  const Sprite& s = *sprite;
  // Puts the pivot at the local origin: pivot (0.5, 0) with size (2, 1) spans (-1, 0) to (1, 1).
  const glm::vec2 lo = -s.pivot * s.size;
  const glm::vec2 hi = lo + s.size;
  float u0 = s.uvMin.x, u1 = s.uvMax.x;
  float vTop = s.uvMin.y, vBottom = s.uvMax.y;
  // Flipping swaps texture coordinates, not corners, so the quad stays where it is about its
  // pivot.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const Vertex2D bl{{lo.x, lo.y, 0}, {u0, vBottom}, color};
  const Vertex2D br{{hi.x, lo.y, 0}, {u1, vBottom}, color};
  const Vertex2D tr{{hi.x, hi.y, 0}, {u1, vTop}, color};
  const Vertex2D tl{{lo.x, hi.y, 0}, {u0, vTop}, color};
  out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

}  // namespace engine::render
