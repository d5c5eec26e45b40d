/*
 * Packs the pictures into pages, uploads them, then makes sprites that point into those pages.
 * Sizes, layout places and sprites share the index of the input picture, so a skipped or refused
 * one leaves a null in its slot and shifts nothing.
 */
#include "engine/ui/sprite_atlas.h"

namespace engine::ui {
namespace {

// Clamped: a picture ends at its edges.
render::TextureId Upload(render::Renderer& renderer, glm::ivec2 size, const std::uint8_t* rgba) {
  const render::TextureId id = renderer.CreateTexture(size.x, size.y, rgba);
  if (id) renderer.SetTextureRepeat(id, false);
  return id;
}

}  // namespace

SpriteAtlas BuildSpriteAtlas(render::Renderer& renderer, std::span<const AtlasPicture> pictures, int maxPage) {
  std::vector<glm::ivec2> sizes;
  for (const AtlasPicture& p : pictures) sizes.push_back(p.size);
  const render::AtlasLayout layout = render::PackAtlas(sizes, maxPage);
  SpriteAtlas out;
  out.sprites.resize(pictures.size());
  std::vector<render::TextureId> pages;
  for (std::size_t page = 0; page < layout.pageSizes.size(); ++page) {
    const glm::ivec2 pageSize = layout.pageSizes[page];
    // Zeroed, so the space no picture covers stays transparent.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pageSize.x) * pageSize.y * 4, 0);
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (layout.places[i].page == static_cast<int>(page))
        render::CopyIntoPage(pixels, pageSize, layout.places[i].topLeft, pictures[i].size, pictures[i].rgba);
    // A refused page still takes its slot, because place.page indexes this list; the caller's list
    // gets only the textures that exist.
    pages.push_back(Upload(renderer, pageSize, pixels.data()));
    if (pages.back()) out.textures.push_back(pages.back());
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const AtlasPicture& p = pictures[i];
    const render::AtlasLayout::Place place = layout.places[i];
    if (p.size.x <= 0 || p.size.y <= 0) continue;
    // No page holds this picture, so it is uploaded alone and its sprite covers the whole texture.
    if (place.page < 0) {
      const render::TextureId own = Upload(renderer, p.size, p.rgba);
      if (own) out.textures.push_back(own);
      if (own) out.sprites[i] = Sprite::Whole(own, p.size.x, p.size.y, p.name);
      continue;
    }
    const render::TextureId texture = pages[static_cast<std::size_t>(place.page)];
    if (!texture) continue;
    const glm::ivec2 pageSize = layout.pageSizes[static_cast<std::size_t>(place.page)];
    auto sprite = std::make_shared<Sprite>();
    sprite->name = p.name;
    sprite->texture = texture;
    // Texture coordinates divide by the page's size, not the picture's. For a page 256 high, a
    // picture 32 high placed 10 rows down gets y = 256 - 10 - 32 = 214.
    sprite->textureSize = pageSize;
    // Rects count from the texture's lower-left corner; pages are laid out from the top.
    sprite->rect = {static_cast<float>(place.topLeft.x), static_cast<float>(pageSize.y - place.topLeft.y - p.size.y),
                    static_cast<float>(p.size.x), static_cast<float>(p.size.y)};
    out.sprites[i] = std::move(sprite);
  }
  return out;
}

}  // namespace engine::ui
