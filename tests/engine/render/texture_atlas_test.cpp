/*
 * Checks how pictures are packed into atlas pages and how one picture is copied into a page with
 * its margin. The packing tests look at the layout alone, with no pixels: each placed picture is
 * widened to its cell, and cells are held against the page bounds and against one another. The
 * copying test works on a small page in memory and compares it pixel by pixel with what clamping
 * to the picture's edge predicts.
 */
#include "engine/render/texture_atlas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine::render;

struct Cell {
  int page;
  glm::ivec2 min, max;  // margins included, max exclusive
};

Cell CellOf(const AtlasLayout& layout, std::size_t i, glm::ivec2 size) {
  const AtlasLayout::Place p = layout.places[i];
  // The place holds the corner of the picture itself, so the margin is taken off there and added
  // again past the far side. With a margin of 2, a 7 × 3 picture at (2, 2) has the cell (0, 0) to
  // (11, 7).
  return {p.page, p.topLeft - kAtlasMargin, p.topLeft + size + kAtlasMargin};
}

TEST(AtlasPacking, EveryPictureFitsItsPageWithItsMarginAndNoneOverlap) {
  struct Case {
    std::string name;
    std::vector<glm::ivec2> sizes;
    int maxPage;
    std::size_t pages;
    std::vector<std::size_t> tooLarge;
  };
  // The small-page cases depend on the margin. With a margin of 2, a 28 pixel picture needs 32, so
  // four fill a 64 page and nine need three pages; a 61 pixel side needs 65 and fits none.
  const std::vector<Case> cases = {
      {"the game's pictures",
       {{128, 128}, {128, 128}, {128, 128}, {128, 128}, {160, 160}, {160, 160}, {360, 110}, {240, 180}, {256, 256},
        {128, 128}, {480, 48}, {480, 48}, {300, 180}, {300, 180}, {300, 180}, {160, 200}},
       kAtlasMaxPage, 1, {}},
      {"one", {{7, 3}}, kAtlasMaxPage, 1, {}},
      {"more than a page holds spill onto another", std::vector<glm::ivec2>(9, {28, 28}), 64, 3, {}},
      {"too large for any page, or empty", {{61, 10}, {10, 10}, {0, 5}, {10, 61}}, 64, 1, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    const AtlasLayout layout = PackAtlas(c.sizes, c.maxPage);
    ASSERT_EQ(layout.places.size(), c.sizes.size()) << c.name;
    EXPECT_EQ(layout.pageSizes.size(), c.pages) << c.name;
    for (const glm::ivec2 page : layout.pageSizes) {
      EXPECT_LE(page.x, c.maxPage) << c.name;
      EXPECT_LE(page.y, c.maxPage) << c.name;
    }
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const bool tooLarge = std::find(c.tooLarge.begin(), c.tooLarge.end(), i) != c.tooLarge.end();
      // A negative page marks a picture that was not placed. It keeps its entry, so places stay in
      // step with the sizes passed in.
      EXPECT_EQ(layout.places[i].page < 0, tooLarge) << c.name << ", picture " << i;
      if (tooLarge) continue;
      const Cell a = CellOf(layout, i, c.sizes[i]);
      // An assertion that stops the test, because the page number is used as an index just below.
      ASSERT_LT(static_cast<std::size_t>(a.page), layout.pageSizes.size()) << c.name;
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(a.min, glm::ivec2(0))) &&
                  glm::all(glm::lessThanEqual(a.max, layout.pageSizes[a.page])))
          << c.name << ", picture " << i << " leaves its page";
      // Looking back at earlier pictures compares each pair once. Unplaced ones have a negative
      // page, never equal to this one, and drop out.
      for (std::size_t j = 0; j < i; ++j) {
        if (layout.places[j].page != a.page) continue;
        const Cell b = CellOf(layout, j, c.sizes[j]);
        // The max corner is exclusive, so cells may touch: one ending at x = 32 and one starting
        // at x = 32 are apart.
        const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        EXPECT_TRUE(apart) << c.name << ": pictures " << j << " and " << i << " overlap";
      }
    }
  }
}

TEST(AtlasPacking, TheGamesPicturesTakeLittleMoreThanTheirOwnArea) {
  const std::vector<glm::ivec2> sizes = {{128, 128}, {128, 128}, {128, 128}, {128, 128}, {160, 160}, {160, 160},
                                         {360, 110}, {240, 180}, {256, 256}, {128, 128}, {480, 48},  {480, 48},
                                         {300, 180}, {300, 180}, {300, 180}, {160, 200}};
  long long own = 0;
  // Margins count as the picture's own area, since packing cannot avoid them. The cast keeps the
  // sum in 64 bits.
  for (const glm::ivec2 s : sizes) own += static_cast<long long>(s.x + 2 * kAtlasMargin) * (s.y + 2 * kAtlasMargin);
  const AtlasLayout layout = PackAtlas(sizes);
  ASSERT_EQ(layout.pageSizes.size(), 1u);
  // The page may exceed that area by less than a quarter.
  EXPECT_LT(static_cast<long long>(layout.pageSizes[0].x) * layout.pageSizes[0].y, own * 5 / 4);
}

// The margin repeats the nearest edge pixel, corners included, and nothing beyond it is written.
TEST(AtlasPage, APicturesMarginRepeatsItsEdges) {
  // With a margin of 2 the cell covers x from 2 to 8 and y from 1 to 6, which leaves a border on
  // all sides of the page to show stray writes.
  const glm::ivec2 size{3, 2}, pageSize{12, 10}, at{4, 3};
  std::vector<std::uint8_t> picture;
  // Red numbers the pixels row by row, 10 to 15, so a copied pixel tells where it came from.
  for (int i = 0; i < size.x * size.y; ++i) picture.insert(picture.end(), {std::uint8_t(10 + i), 20, 30, 255});
  std::vector<std::uint8_t> page(static_cast<std::size_t>(pageSize.x) * pageSize.y * 4, 0);
  CopyIntoPage(page, pageSize, at, size, picture.data());
  for (int y = 0; y < pageSize.y; ++y)
    for (int x = 0; x < pageSize.x; ++x) {
      const std::uint8_t* got = &page[(static_cast<std::size_t>(y) * pageSize.x + x) * 4];
      const glm::ivec2 local = glm::ivec2(x, y) - at;
      const bool inCell = glm::all(glm::greaterThanEqual(local, glm::ivec2(-kAtlasMargin))) &&
                          glm::all(glm::lessThan(local, size + kAtlasMargin));
      if (!inCell) {
        // The page starts at zero and the picture is opaque, so any alpha here means a write.
        EXPECT_EQ(got[3], 0) << "written outside the cell at " << x << ", " << y;
        continue;
      }
      // Page pixel (2, 1) is local (-2, -2) and clamps to (0, 0), red 10. Local (4, 1) clamps to
      // (2, 1), red 10 + 1 × 3 + 2 = 15.
      const glm::ivec2 from = glm::clamp(local, glm::ivec2(0), size - 1);
      EXPECT_EQ(got[0], 10 + from.y * size.x + from.x) << "at " << x << ", " << y;
      EXPECT_EQ(got[3], 255) << "at " << x << ", " << y;
    }
}

}  // namespace
