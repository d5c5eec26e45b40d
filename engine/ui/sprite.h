#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/rect.h"

namespace engine::ui {

// A picture cut out of a texture. Textures hold their rows from the top of the picture down
// (v = 0 is the top row); `rect` counts pixels from the texture's lower-left corner.
struct Sprite {
  std::string name;
  render::TextureId texture = 0;
  glm::ivec2 textureSize{0};
  Rect rect;              // pixels of the texture the sprite shows
  glm::vec2 pivot{0.5f};  // fraction of the rect

  // The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> Whole(render::TextureId texture, int width, int height, std::string name = {});
  glm::vec2 size() const { return rect.size(); }
  // Texture coordinates of the rect's lower-left and upper-right corners.
  glm::vec2 uvMin() const;
  glm::vec2 uvMax() const;
};

}  // namespace engine::ui
