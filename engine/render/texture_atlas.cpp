/*
 * Plans where pictures go on atlas pages and copies their pixels there. PackAtlas sets aside
 * pictures that cannot be placed, sorts the rest, lays them out at a range of page widths and
 * keeps the cheapest result. Pages must then be allocated at the sizes it reports before
 * CopyIntoPage fills them. A place names the picture's own corner, with the margin lying outside
 * it.
 */
#include "engine/render/texture_atlas.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace engine::render {
namespace {

glm::ivec2 CellOf(glm::ivec2 size) { return size + 2 * kAtlasMargin; }

// Next-fit shelves of pages `width` wide, pictures taken in `order`; `layout`'s storage is reused.
void PackShelves(std::span<const glm::ivec2> sizes, const std::vector<std::size_t>& order, int width, int maxPage,
                 AtlasLayout& layout) {
  layout.pageSizes.clear();
  layout.places.assign(sizes.size(), {});
  glm::ivec2 cursor{0};
  int shelfHeight = 0;
  for (std::size_t i : order) {
    const glm::ivec2 cell = CellOf(sizes[i]);
    // The shelf is full, so the next one starts below its tallest cell.
    if (cursor.x + cell.x > width) {
      cursor = {0, cursor.y + shelfHeight};
      shelfHeight = 0;
    }
    if (layout.pageSizes.empty() || cursor.y + cell.y > maxPage) {
      layout.pageSizes.push_back({width, 0});
      cursor = {0, 0};
      shelfHeight = 0;
    }
    // The first 10 x 10 picture takes a 14 x 14 cell: its corner is (2, 2) and the next cell
    // starts at x = 14.
    layout.places[i] = {static_cast<int>(layout.pageSizes.size()) - 1, cursor + kAtlasMargin};
    glm::ivec2& page = layout.pageSizes.back();
    page.y = std::max(page.y, cursor.y + cell.y);
    shelfHeight = std::max(shelfHeight, cell.y);
    cursor.x += cell.x;
  }
}

}  // namespace

AtlasLayout PackAtlas(std::span<const glm::ivec2> sizes, int maxPage) {
  std::vector<std::size_t> order;
  int widest = 1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const glm::ivec2 cell = CellOf(sizes[i]);
    // A picture skipped here keeps page -1, whether it is empty or too large with its margin.
    if (sizes[i].x <= 0 || sizes[i].y <= 0 || cell.x > maxPage || cell.y > maxPage) continue;
    order.push_back(i);
    widest = std::max(widest, cell.x);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Negated sizes sort tallest first, then widest; the index settles ties, so equal input gives
    // an equal layout.
    return std::make_tuple(-sizes[a].y, -sizes[a].x, a) < std::make_tuple(-sizes[b].y, -sizes[b].x, b);
  });
  AtlasLayout best;
  best.places.resize(sizes.size());
  if (order.empty()) return best;
  // Every width from the widest picture up, in steps of 4: fewest pages first, then the least area.
  auto cost = [](const AtlasLayout& l) {
    // Summed in 64 bits, as 512 pages of 2048 x 2048 already exceed an int.
    long long area = 0;
    for (const glm::ivec2 p : l.pageSizes) area += static_cast<long long>(p.x) * p.y;
    return std::make_pair(l.pageSizes.size(), area);
  };
  AtlasLayout candidate;
  for (int width = widest; width <= maxPage; width += 4) {
    PackShelves(sizes, order, width, maxPage, candidate);
    // Swapping hands the losing layout's storage to the next attempt. On equal cost the narrower
    // width, tried earlier, stays.
    if (best.pageSizes.empty() || cost(candidate) < cost(best)) std::swap(best, candidate);
  }
  return best;
}

void CopyIntoPage(std::vector<std::uint8_t>& page, glm::ivec2 pageSize, glm::ivec2 topLeft, glm::ivec2 size,
                  const std::uint8_t* rgba) {
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  auto pixel = [&](int x, int y) { return page.data() + (static_cast<std::size_t>(y) * pageSize.x + x) * 4; };
  // Runs over the margin rows too; clamping repeats the first and last picture rows there. The
  // size must be at least 1 x 1, and the page must already hold the whole cell.
  for (int y = -kAtlasMargin; y < size.y + kAtlasMargin; ++y) {
    const int from = std::clamp(y, 0, size.y - 1);
    std::uint8_t* out = pixel(topLeft.x, topLeft.y + y);
    std::memcpy(out, rgba + row * from, row);
    for (int m = 1; m <= kAtlasMargin; ++m) {
      // Repeats the row's end pixels sideways; on the margin rows this fills the corners as well.
      std::memcpy(out - 4 * m, out, 4);
      std::memcpy(out + row + 4 * (m - 1), out + row - 4, 4);
    }
  }
}

}  // namespace engine::render
