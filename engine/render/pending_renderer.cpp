/*
 * Keeps textures in memory and later makes them again, in order, on another renderer. An id is the
 * list index plus one, so a destroyed texture keeps its slot: erasing it would shift every later
 * id and break HandOver.
 */
#include "engine/render/pending_renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"

namespace engine::render {

// The pointer holds only until the next CreateTexture, which may move the list. Zero, unknown and
// destroyed ids give null, which the callers ignore quietly.
PendingRenderer::Texture* PendingRenderer::Find(TextureId id) {
  if (id == 0 || id > textures_.size() || textures_[id - 1].destroyed) return nullptr;
  return &textures_[id - 1];
}

TextureId PendingRenderer::CreateTexture(int width, int height, const std::uint8_t* pixels, TextureFormat format) {
  // A refused size takes no slot, so it does not disturb the numbering.
  if (!ValidTextureSize(width, height, "pending")) return 0;
  Texture t;
  t.width = width;
  t.height = height;
  t.format = format;
  if (pixels) t.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * BytesPerPixel(format));
  textures_.push_back(std::move(t));
  return static_cast<TextureId>(textures_.size());
}

void PendingRenderer::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) {
  Texture* t = Find(id);
  if (!t || !ValidTextureSize(width, height, "pending")) return;
  t->width = width;
  t->height = height;
  // Cleared even when no pixels follow, since the old ones would not match the new size.
  t->pixels.clear();
  if (pixels) t->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * BytesPerPixel(t->format));
}

void PendingRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) {
  Texture* t = Find(id);
  if (!t || !pixels || !ValidTextureRegion({t->width, t->height}, {x, y, width, height}, "pending")) return;
  const std::size_t bpp = BytesPerPixel(t->format), row = static_cast<std::size_t>(width) * bpp;
  // A region needs a full image to land in, so one without pixels first becomes all 255, the white
  // that an empty list stands for.
  if (t->pixels.empty()) t->pixels.assign(static_cast<std::size_t>(t->width) * t->height * bpp, 255);
  // Source rows are packed tightly while target rows are a texture width apart. At four bytes a
  // pixel, x 1 and y 2 in a texture 4 wide start at byte (2 * 4 + 1) * 4 = 36.
  for (int r = 0; r < height; ++r)
    std::copy_n(pixels + r * row, row, t->pixels.begin() + ((static_cast<std::size_t>(y) + r) * t->width + x) * bpp);
}

void PendingRenderer::DestroyTexture(TextureId id) {
  if (Texture* t = Find(id)) {
    t->destroyed = true;
    t->pixels = {};
  }
}

glm::ivec2 PendingRenderer::TextureSize(TextureId id) const {
  if (id == 0 || id > textures_.size() || textures_[id - 1].destroyed) return glm::ivec2(0);
  const Texture& t = textures_[id - 1];
  return {t.width, t.height};
}

void PendingRenderer::SetTextureRepeat(TextureId id, bool repeat) {
  if (Texture* t = Find(id)) t->repeat = repeat;
}

bool PendingRenderer::HandOver(Renderer& to) {
  for (std::size_t i = 0; i < textures_.size(); ++i) {
    const Texture& t = textures_[i];
    const auto expected = static_cast<TextureId>(i + 1);
    // A destroyed one is made small and freed again, only to use up its id.
    const TextureId got =
        t.destroyed ? to.CreateTexture(1, 1, nullptr)
                    : to.CreateTexture(t.width, t.height, t.pixels.empty() ? nullptr : t.pixels.data(), t.format);
    // Stops at the first mismatch, with this list kept and the textures made so far left in `to`.
    if (got != expected) {
      Log::Error("Renderer: the " + std::string(to.name()) + " backend numbered texture " + std::to_string(expected) +
                 " as " + std::to_string(got) + "; textures made before the window opened are lost");
      return false;
    }
    // Only a repeat setting of false is passed on, which relies on new textures repeating by
    // default.
    if (t.destroyed)
      to.DestroyTexture(got);
    else if (!t.repeat)
      to.SetTextureRepeat(got, false);
  }
  textures_.clear();
  return true;
}

}  // namespace engine::render
