#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::render {

// Pictures packed side by side into pages, a page one texture. Each picture keeps a margin of its
// own edge pixels repeated, so linear filtering up to its edge reads what clamping a texture of
// its own would, and never a neighbour.
inline constexpr int kAtlasMargin = 2;
// Safe on phones and WebGL 2.
inline constexpr int kAtlasMaxPage = 2048;

struct AtlasLayout {
  struct Place {
    int page = -1;            // -1: larger than a page can hold
    glm::ivec2 topLeft{0};    // the picture's top-left pixel on its page, rows counted from the top
  };
  std::vector<glm::ivec2> pageSizes;
  std::vector<Place> places;  // one per picture, in the order given
};

// Shelves of pictures, tallest first, on as few pages of at most `maxPage` square as hold them,
// each page no larger than it needs to be.
AtlasLayout PackAtlas(std::span<const glm::ivec2> sizes, int maxPage = kAtlasMaxPage);

// An RGBA picture copied to its place on an RGBA page, its margin filled from its edges.
void CopyIntoPage(std::vector<std::uint8_t>& page, glm::ivec2 pageSize, glm::ivec2 topLeft, glm::ivec2 size,
                  const std::uint8_t* rgba);

}  // namespace engine::render
