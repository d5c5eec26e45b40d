#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture_atlas.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

struct AtlasPicture {
  std::string name;
  glm::ivec2 size{0};
  const std::uint8_t* rgba = nullptr;  // top row first
};

// Pictures uploaded together, each shown by a sprite over its part of a shared texture, so a canvas
// draws a plate and its icon without a second texture.
struct SpriteAtlas {
  std::vector<render::TextureId> textures;       // the caller frees them
  std::vector<std::shared_ptr<Sprite>> sprites;  // by picture; null where the renderer refused its texture
};

// One page holds what fits; a picture larger than a page gets a texture of its own. No pixels are
// kept once uploaded.
SpriteAtlas BuildSpriteAtlas(render::Renderer& renderer, std::span<const AtlasPicture> pictures,
                             int maxPage = render::kAtlasMaxPage);

}  // namespace engine::ui
