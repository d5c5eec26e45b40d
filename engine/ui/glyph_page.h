#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine::ui {

// One single-channel picture (coverage, rows from the top) that the glyphs of every pixel size of
// a font are packed into, on shelves of similar height. It starts small and doubles as it fills;
// a renderer's texture of it gets only the rows drawn since its last upload.
class GlyphPage {
 public:
  static constexpr int kStartSide = 512;
  static constexpr int kMaxSide = 4096;  // what low-end phones take as a texture side
  static constexpr int kPadding = 1;     // empty pixels around each picture, so filtering keeps to it

  GlyphPage();
  ~GlyphPage();
  GlyphPage(const GlyphPage&) = delete;
  GlyphPage& operator=(const GlyphPage&) = delete;

  // A place for a picture of `size`, the page grown if needed; false when it cannot grow enough.
  bool Reserve(glm::ivec2 size, glm::ivec2& at);
  // Copies `size` coverage bytes, rows `pitch` apart, into the page at `at` (a reserved place).
  void Put(glm::ivec2 at, glm::ivec2 size, const std::uint8_t* coverage, int pitch);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // one byte a pixel
  int revision() const { return revision_; }
  int sizeRevision() const { return sizeRevision_; }

  render::TextureId TextureFor(render::Renderer& renderer);

 private:
  struct Shelf {
    int y, height, x;
  };
  Shelf* ShelfFor(glm::ivec2 need);
  void Grow(int width, int height);
  static constexpr std::size_t kShelvesReserved = 128;

  int width_ = kStartSide, height_ = kStartSide;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = kPadding;
  int revision_ = 0, sizeRevision_ = 0;
  struct Upload {
    render::TextureId id = 0;
    glm::ivec2 size{0};
    int dirtyTop = 0, dirtyBottom = 0;  // rows drawn since the last upload, [top, bottom)
    std::weak_ptr<const int> renderer;  // its lifetime
  };
  std::map<render::Renderer*, Upload> uploads_;
};

}  // namespace engine::ui
