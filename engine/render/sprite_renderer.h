#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace engine::render {

// A picture cut from a texture, with its size in world units.
struct Sprite {
  TextureId texture = 0;
  glm::vec2 uvMin{0.0f};  // the top-left corner in texture coordinates
  glm::vec2 uvMax{1.0f};  // the bottom-right corner
  glm::vec2 size{1.0f};   // world units
  glm::vec2 pivot{0.5f};  // (0, 0) the bottom-left corner of the picture, (1, 1) the top-right

  // The whole texture, `pixelsPerUnit` pixels to a world unit.
  static Sprite FromTexture(TextureId texture, glm::ivec2 pixelSize, float pixelsPerUnit = 100.0f);
};

// A sprite drawn in the world as a quad in its transform's xy plane, tinted by `color`,
// blended over the scene (a colour with alpha 0 hides it).
class SpriteRenderer : public Component {
 public:
  std::optional<Sprite> sprite;
  glm::vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;  // higher draws later (on top); ties go far to near

  // The quad's two triangles in the object's local space; none without a sprite.
  void AppendTriangles(std::vector<Vertex2D>& out) const;
};

}  // namespace engine::render
