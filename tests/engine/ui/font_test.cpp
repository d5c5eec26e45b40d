/*
 * Holds the glyph page that all sizes of one font share to what FreeType draws, and follows its
 * growth into the renderer's texture and a text's coordinates. FreshFont gives a test a page with
 * no glyphs from other tests, Render draws the expected picture without the atlas, and PictureOf
 * reads the page back to compare. GrowPage forces growth through a large size while a test watches
 * a smaller one. The renderer is handed over only in TextureFor, so a test calls that again after
 * a change before looking at the texture.
 */
#include "engine/ui/font.h"

#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"

using engine::ui::Font;
using engine::ui::Glyph;
using engine::ui::GlyphAtlas;

namespace {

// A font of its own (a copy of the default face under another name), so no other test's glyphs
// are on its page.
std::shared_ptr<Font> FreshFont() {
  static int made = 0;
  // The process id and the counter keep names apart between processes and between calls;
  // overwriting replaces a file left by an earlier process with the same id.
  const auto path = std::filesystem::temp_directory_path() /
                    ("td_font_test_" + std::to_string(::getpid()) + "_" +
                     std::to_string(made++) + ".ttf");
  std::filesystem::copy_file(Font::kDefaultPath, path, std::filesystem::copy_options::overwrite_existing);
  auto font = Font::Load(path.string());
  std::filesystem::remove(path);  // FreeType keeps the face open
  return font;
}

// What FreeType draws for a character at a size, without the atlas.
struct Reference {
  int width = 0, rows = 0;
  std::vector<std::uint8_t> coverage;
};

Reference Render(char32_t ch, int pixelSize) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  Reference ref;
  if (FT_Init_FreeType(&lib) != 0) return ref;
  // FreeType returns 0 for success, so the chain stops at the first failure and the result stays 0
  // × 0. A pixel width of 0 means the same as the height.
  if (FT_New_Face(lib, Font::kDefaultPath, 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0 &&
      FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bmp = face->glyph->bitmap;
    ref.width = static_cast<int>(bmp.width);
    ref.rows = static_cast<int>(bmp.rows);
    // pitch is the byte distance between rows and need not equal the width, so padding is left out
    // here. The bitmap belongs to the face and must be copied before FT_Done_Face.
    for (int y = 0; y < ref.rows; ++y)
      for (int x = 0; x < ref.width; ++x) ref.coverage.push_back(bmp.buffer[y * bmp.pitch + x]);
  }
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return ref;
}

std::uint8_t PageAt(const GlyphAtlas& atlas, int x, int y) {
  return atlas.pixels()[static_cast<std::size_t>(y) * atlas.width() + x];
}

std::vector<std::uint8_t> PictureOf(const GlyphAtlas& atlas, const Glyph& g) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < g.size.y; ++y)
    for (int x = 0; x < g.size.x; ++x) out.push_back(PageAt(atlas, g.atlasPos.x + x, g.atlasPos.y + y));
  return out;
}

// Asks for characters at a large size until the page has grown `times`.
void GrowPage(Font& font, int times) {
  // Letters of 300 pixels use up the page quickly. Those already on it take no new room, so growth
  // needs letters not yet asked for at this size; there are 64 to try.
  GlyphAtlas& big = font.Atlas(300);
  const int start = big.sizeRevision();
  for (char32_t ch = U'А'; big.sizeRevision() < start + times && ch <= U'я'; ++ch) big.Get(ch);
  ASSERT_GE(big.sizeRevision(), start + times) << "the page never grew";
}

}  // namespace

TEST(GlyphPage, EverySizeOfAFontDrawsOnOnePageWithOneTexture) {
  auto font = FreshFont();
  ASSERT_TRUE(font) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  engine::render::NullRenderer renderer;
  GlyphAtlas &small = font->Atlas(12), &mid = font->Atlas(30), &large = font->Atlas(80);
  const Glyph a = small.Get(U'W'), b = mid.Get(U'W'), c = large.Get(U'W');
  EXPECT_EQ(small.width(), large.width());
  EXPECT_EQ(small.height(), large.height());
  const auto texture = small.TextureFor(renderer);
  EXPECT_EQ(mid.TextureFor(renderer), texture);
  EXPECT_EQ(large.TextureFor(renderer), texture);
  EXPECT_EQ(renderer.textureCount(), 1);
  EXPECT_EQ(renderer.TextureFormatOf(texture), engine::render::TextureFormat::Alpha8);
  // One byte a pixel, starting small.
  EXPECT_EQ(small.pixels().size(), static_cast<std::size_t>(small.width()) * small.height());
  EXPECT_LE(small.width() * small.height(), 512 * 512);
  // Their pictures do not overlap.
  auto apart = [](const Glyph& p, const Glyph& q) {
    // Apart means that on one axis one picture ends at or before the other's start: x 0 to 10 and
    // x 10 to 18 only touch, which passes.
    return p.atlasPos.x + p.size.x <= q.atlasPos.x || q.atlasPos.x + q.size.x <= p.atlasPos.x ||
           p.atlasPos.y + p.size.y <= q.atlasPos.y || q.atlasPos.y + q.size.y <= p.atlasPos.y;
  };
  EXPECT_TRUE(apart(a, b) && apart(b, c) && apart(a, c));
}

TEST(GlyphPage, EachGlyphHasFreeTypesCoverageWithAnEmptyBorder) {
  auto font = FreshFont();
  ASSERT_TRUE(font);
  // Sizes asked for in turn, so their glyphs share shelves and neighbours.
  const int sizes[] = {9, 20, 41, 97, 20, 9};
  const char32_t chars[] = {U'W', U'g', U'Ж', U'é', U'1'};
  // All glyphs go onto the page before any is checked, so one that wrote over an earlier neighbour
  // is caught.
  for (char32_t ch : chars)
    for (int size : sizes) font->Atlas(size).Get(ch);
  for (int size : sizes)
    for (char32_t ch : chars) {
      SCOPED_TRACE("size " + std::to_string(size) + " character " + std::to_string(static_cast<unsigned>(ch)));
      GlyphAtlas& atlas = font->Atlas(size);
      const Glyph& g = atlas.Get(ch);
      const Reference ref = Render(ch, size);
      ASSERT_EQ(g.size, glm::ivec2(ref.width, ref.rows));
      EXPECT_EQ(PictureOf(atlas, g), ref.coverage);
      // Filtering at the picture's edge reads the border: it must be empty.
      for (int x = g.atlasPos.x - 1; x <= g.atlasPos.x + g.size.x; ++x)
        EXPECT_EQ(PageAt(atlas, x, g.atlasPos.y - 1) + PageAt(atlas, x, g.atlasPos.y + g.size.y), 0);
      // The rows above and below took in the corners: a 10 × 12 picture has 24 border pixels there
      // and 24 here. The sums are ints, so they cannot wrap to 0.
      for (int y = g.atlasPos.y; y < g.atlasPos.y + g.size.y; ++y)
        EXPECT_EQ(PageAt(atlas, g.atlasPos.x - 1, y) + PageAt(atlas, g.atlasPos.x + g.size.x, y), 0);
    }
}

TEST(GlyphPage, GrowingKeepsEveryGlyphAndItsTextureFollows) {
  auto font = FreshFont();
  ASSERT_TRUE(font);
  engine::render::NullRenderer renderer;
  renderer.KeepPixels(true);
  GlyphAtlas& atlas = font->Atlas(24);
  const Glyph before = atlas.Get(U'Q');
  const auto picture = PictureOf(atlas, before);
  // The texture must exist before the page grows, or its resizing would go untested.
  const auto texture = atlas.TextureFor(renderer);
  const glm::ivec2 firstSize(atlas.width(), atlas.height());

  GrowPage(*font, 2);
  EXPECT_GT(atlas.width() * atlas.height(), firstSize.x * firstSize.y);
  const Glyph& after = atlas.Get(U'Q');
  EXPECT_EQ(after.atlasPos, before.atlasPos);
  EXPECT_EQ(PictureOf(atlas, after), picture);
  EXPECT_EQ(atlas.TextureFor(renderer), texture);
  EXPECT_EQ(renderer.TextureSize(texture), glm::ivec2(atlas.width(), atlas.height()));
  EXPECT_EQ(renderer.TexturePixels(texture), atlas.pixels());

  // A new character without growth sends only the rows it touched.
  const std::size_t sent = renderer.pixelBytesUploaded();
  // Growth here would resend the whole page and spoil the measure. The limit of an eighth is 128
  // full rows on a 1024 × 1024 page.
  const int sizeRevision = atlas.sizeRevision();
  atlas.Get(U'R');
  atlas.TextureFor(renderer);
  ASSERT_EQ(atlas.sizeRevision(), sizeRevision);
  EXPECT_GT(renderer.pixelBytesUploaded(), sent);
  EXPECT_LT(renderer.pixelBytesUploaded() - sent, atlas.pixels().size() / 8);
  EXPECT_EQ(renderer.TexturePixels(texture), atlas.pixels());
  // Nothing new: nothing sent.
  const std::size_t settled = renderer.pixelBytesUploaded();
  atlas.Get(U'R');
  atlas.TextureFor(renderer);
  EXPECT_EQ(renderer.pixelBytesUploaded(), settled);
}

TEST(GlyphPage, ATextRemakesItsTextureCoordinatesWhenAnotherSizeGrowsThePage) {
  auto font = FreshFont();
  ASSERT_TRUE(font);
  engine::Engine e;
  auto& rt = engine::ui::RectOf(e.CreateObject("label"));
  rt.SetSizeDelta({400, 100});
  auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
  text.font = font;
  text.fontSize = 20;
  text.text = "Wood";
  const glm::vec2 uvBefore = text.layout().glyphs.at(0).uvMin;
  // Nothing on the text itself changes here, so its next layout() has to notice the growth from
  // the page alone.
  GrowPage(*font, 1);
  const auto& laid = text.layout().glyphs.at(0);
  GlyphAtlas& atlas = *text.layout().atlas;
  const Glyph& w = atlas.Get(U'W');
  const glm::vec2 pageSize(atlas.width(), atlas.height());
  EXPECT_NE(laid.uvMin, uvBefore);
  // Page rows run downwards while uvMin is the lower-left corner, so it takes the picture's bottom
  // edge. A 16 × 12 glyph at (10, 20) on a 256 × 256 page has uvMin (10, 32) / 256 and uvMax (26,
  // 20) / 256.
  EXPECT_EQ(laid.uvMin, glm::vec2(w.atlasPos.x, w.atlasPos.y + w.size.y) / pageSize);
  EXPECT_EQ(laid.uvMax, glm::vec2(w.atlasPos.x + w.size.x, w.atlasPos.y) / pageSize);
}
