/*
 * Packs glyph pictures into one coverage image and keeps each renderer's texture of it up to date.
 * Reserve finds a place on a shelf, opening a shelf or growing the page when none fits; Put then
 * copies the pixels there and marks the rows as changed for each known texture. TextureFor later
 * uploads the whole page or just those rows.
 */
#include "engine/ui/glyph_page.h"

#include <algorithm>
#include <cstring>

namespace engine::ui {

GlyphPage::GlyphPage() : pixels_(static_cast<std::size_t>(width_) * height_, 0) {
  // A character new to a text allocates nothing until the page grows.
  shelves_.reserve(kShelvesReserved);
}

GlyphPage::~GlyphPage() {
  // The map key is a bare pointer, so it is followed only while that renderer's lifetime token is
  // alive.
  for (auto& [renderer, up] : uploads_)
    if (up.id != 0 && !up.renderer.expired()) renderer->DestroyTexture(up.id);
}

// The shelf whose height wastes least: a short glyph on a tall shelf would leave rows unused for good.
GlyphPage::Shelf* GlyphPage::ShelfFor(glm::ivec2 need) {
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // A need of 10 rows accepts shelves 10 to 20 rows high.
    if (s.height < need.y || s.height > need.y * 2 || s.x + need.x > width_) continue;
    if (!best || s.height < best->height) best = &s;
  }
  return best;
}

bool GlyphPage::Reserve(glm::ivec2 size, glm::ivec2& at) {
  // Padding is added on the right and bottom only; the neighbour before, or the page's own margin,
  // supplies the left and top gap. A 9x12 picture needs 10x13, and a new shelf for it is 13 + 3 =
  // 16 high.
  const glm::ivec2 need = size + glm::ivec2(kPadding);
  int width = width_;
  while (kPadding + need.x > width && width < kMaxSide) width *= 2;
  if (kPadding + need.x > width) return false;
  if (width != width_) Grow(width, height_);
  Shelf* shelf = ShelfFor(need);
  if (!shelf) {
    // Room for the taller characters of the same size, which come later.
    const int shelfHeight = need.y + need.y / 4;
    int height = height_;
    while (nextShelfY_ + shelfHeight > height && height < kMaxSide) height *= 2;
    if (nextShelfY_ + shelfHeight > height) return false;
    if (height != height_) Grow(width_, height);
    shelves_.push_back({nextShelfY_, shelfHeight, kPadding});
    nextShelfY_ += shelfHeight;
    shelf = &shelves_.back();
  }
  at = {shelf->x, shelf->y};
  shelf->x += need.x;
  return true;
}

// Rows are copied one by one because the row length may change. Pictures keep their pixel
// positions, but their texture coordinates change with the page size.
void GlyphPage::Grow(int width, int height) {
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height, 0);
  for (int row = 0; row < height_; ++row)
    std::memcpy(grown.data() + static_cast<std::size_t>(row) * width,
                pixels_.data() + static_cast<std::size_t>(row) * width_, static_cast<std::size_t>(width_));
  pixels_ = std::move(grown);
  width_ = width;
  height_ = height;
  ++sizeRevision_;
  ++revision_;
}

void GlyphPage::Put(glm::ivec2 at, glm::ivec2 size, const std::uint8_t* coverage, int pitch) {
  for (int row = 0; row < size.y; ++row)
    std::memcpy(pixels_.data() + static_cast<std::size_t>(at.y + row) * width_ + at.x, coverage + row * pitch,
                static_cast<std::size_t>(size.x));
  for (auto& [renderer, up] : uploads_) {
    // An empty range rests at 0, which the min below would keep. Starting from at.y, a 12-row
    // picture at row 40 marks [40, 52) instead of [0, 52).
    if (up.dirtyTop == up.dirtyBottom) up.dirtyTop = at.y;
    up.dirtyTop = std::min(up.dirtyTop, at.y);
    up.dirtyBottom = std::max(up.dirtyBottom, at.y + size.y);
  }
  ++revision_;
}

render::TextureId GlyphPage::TextureFor(render::Renderer& renderer) {
  Upload& up = uploads_[&renderer];
  if (up.renderer.expired()) up = {};  // never made, or made by a freed renderer at this address
  const glm::ivec2 size(width_, height_);
  if (up.id == 0) {
    up.id = renderer.CreateTexture(width_, height_, pixels_.data(), render::TextureFormat::Alpha8);
    up.renderer = renderer.lifetime();
  } else if (up.size != size) {
    // A grown page is sent whole, which also covers any rows marked as changed.
    renderer.UpdateTexture(up.id, width_, height_, pixels_.data());
  } else if (up.dirtyBottom > up.dirtyTop) {
    renderer.UpdateTexture(up.id, 0, up.dirtyTop, width_, up.dirtyBottom - up.dirtyTop,
                           pixels_.data() + static_cast<std::size_t>(up.dirtyTop) * width_);
  }
  up.size = size;
  up.dirtyTop = up.dirtyBottom = 0;
  return up.id;
}

}  // namespace engine::ui
