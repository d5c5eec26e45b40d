/*
 * Checks text from measurement to drawing: widths and line breaks, alignment, colour markup, font
 * loading, best fit, and the textures that glyphs are drawn from. Most tests put one Text in a
 * plain rectangle, change its fields and read the measure or layout again, relying on each read to
 * reflect the latest fields. Later ones run whole frames against a NullRenderer, which keeps what
 * it was given so that batches and pixels can be inspected. Many expectations are ranges or
 * ratios, because exact glyph sizes come from the installed font.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"

using engine::ui::Font;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// A text in a rectangle of its own (no canvas: one layout unit is one pixel).
struct TextBox {
  engine::Engine engine;
  Text* text;
  explicit TextBox(glm::vec2 size = {400, 100}, int fontSize = 20) {
    auto& rt = engine::ui::RectOf(engine.CreateObject("text"));
    rt.SetSizeDelta(size);
    text = &rt.gameObject().AddComponent<Text>();
    text->fontSize = fontSize;
  }
  // Leaves the measured string in the box, so later reads of the layout or height refer to it and
  // not to the earlier text.
  float WidthOf(const std::string& s) {
    text->text = s;
    return text->preferredWidth();
  }
};

}  // namespace

TEST(TextMeasure, PreferredWidthGrowsWithTheTextAndScalesWithTheSize) {
  TextBox box;
  ASSERT_NE(box.text->activeFont(), nullptr) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  const float a = box.WidthOf("W"), aa = box.WidthOf("WW"), word = box.WidthOf("Wood");
  EXPECT_GT(a, 0);
  EXPECT_NEAR(aa, 2 * a, 0.01f);  // advances add up
  EXPECT_GT(word, a);
  box.text->fontSize = 40;
  // Allows two per cent, as advances at size 40 need not be exactly twice those at size 20.
  EXPECT_NEAR(box.WidthOf("Wood"), 2 * word, 0.02f * word);
  // One line is as tall as the font's line height, about 1.16 em for DejaVu Sans.
  box.text->fontSize = 20;
  box.text->text = "Wood";
  EXPECT_GT(box.text->preferredHeight(), 20);
  EXPECT_LT(box.text->preferredHeight(), 30);
}

TEST(TextMeasure, CyrillicGlyphsAreInTheFontAndTakeSpace) {
  TextBox box;
  Font* font = box.text->activeFont();
  ASSERT_NE(font, nullptr);
  // The font is asked by code point, and each of these letters takes two bytes in UTF-8, so the
  // string is decoded first.
  const std::u32string word = engine::ui::DecodeUtf8("Привет, мир");
  for (char32_t c : word) {
    if (c == U' ' || c == U',') continue;
    EXPECT_TRUE(font->HasCharacter(c)) << static_cast<unsigned>(c);
    EXPECT_GT(font->Atlas(20).Get(c).advance, 0) << static_cast<unsigned>(c);
  }
  box.text->text = "Привет, мир";
  EXPECT_EQ(box.text->layout().glyphs.size(), 10u);  // every letter and the comma; the space has no picture
  const float phrase = box.text->preferredWidth();
  EXPECT_GT(phrase, box.WidthOf("Пр"));
}

TEST(TextMeasure, ALongLineWrapsInsideItsBox) {
  TextBox box({200, 400});
  box.text->text = "Collect wood and money on the way to the island bridge";
  const float oneLine = box.text->preferredWidth();
  // The line must be more than twice the box's width, or the three lines expected below would not
  // follow.
  ASSERT_GT(oneLine, 400);
  const auto& layout = box.text->layout();
  EXPECT_GE(layout.lineWidths.size(), 3u);
  for (float w : layout.lineWidths) EXPECT_LE(w, 200.001f);
  for (const auto& g : layout.glyphs) {
    EXPECT_GE(g.min.x, -100 - 2);  // the box runs from -100 to 100 (a bearing may stick out a pixel)
    EXPECT_LE(g.max.x, 100 + 2);
  }
  EXPECT_NEAR(box.text->preferredHeight(), layout.lineWidths.size() * layout.lineHeight, 1e-3f);
  // Measured within a wider box, the same text takes fewer lines.
  const glm::vec2 wide = box.text->GetPreferredSize({1000, 1e9f});
  EXPECT_NEAR(wide.x, oneLine, 1e-3f);
  EXPECT_NEAR(wide.y, layout.lineHeight, 1e-3f);
  // A word longer than the box breaks between its letters.
  box.text->text = "Ooooooooooooooooooooooooooooooooooo";
  for (float w : box.text->layout().lineWidths) EXPECT_LE(w, 200.001f);
  EXPECT_GT(box.text->layout().lineWidths.size(), 1u);
  // Without wrapping it stays on one line.
  box.text->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  EXPECT_EQ(box.text->layout().lineWidths.size(), 1u);
}

TEST(TextMeasure, NewlinesBreakAndVerticalTruncationHidesLinesThatDoNotFit) {
  TextBox box({400, 50});
  box.text->text = "one\ntwo\nthree";
  EXPECT_EQ(box.text->layout().lineWidths.size(), 3u);
  EXPECT_EQ(box.text->layout().shownLines, 3);
  box.text->verticalOverflow = engine::ui::VerticalWrapMode::Truncate;
  const float lh = box.text->layout().lineHeight;
  // Only whole lines count. With a line height of about 23, 50 / 23 is 2.17 and two of the three
  // lines are shown.
  EXPECT_EQ(box.text->layout().shownLines, static_cast<int>(50 / lh));
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
  TextBox box({400, 200});
  box.text->text = "Level";
  // The box around all the glyphs. The bounds start inside out, so the first glyph sets both of
  // them. The layout is fetched anew at each call, which lets the same function serve after every
  // change of alignment.
  auto span = [&] {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& g : box.text->layout().glyphs) {
      lo = glm::min(lo, g.min);
      hi = glm::max(hi, g.max);
    }
    return std::make_pair(lo, hi);
  };
  box.text->alignment = TextAnchor::UpperLeft;
  auto [lo, hi] = span();
  // The box runs from (-200, -100) to (200, 100). The tolerances leave room for the gap between a
  // glyph's picture and the edge of its line.
  EXPECT_NEAR(lo.x, -200, 3);
  EXPECT_LE(hi.y, 100);
  EXPECT_GT(hi.y, 100 - 20);
  box.text->alignment = TextAnchor::MiddleCenter;
  std::tie(lo, hi) = span();
  EXPECT_NEAR((lo.x + hi.x) / 2, 0, 2);
  EXPECT_NEAR((lo.y + hi.y) / 2, 0, 6);  // letters sit above the baseline, so only roughly centred
  box.text->alignment = TextAnchor::LowerRight;
  std::tie(lo, hi) = span();
  EXPECT_NEAR(hi.x, 200, 3);
  EXPECT_GE(lo.y, -100 - 6);
  EXPECT_LT(lo.y, -100 + 10);
}

TEST(TextMarkup, ColourTagsColourTheirGlyphsAndAreNotMeasured) {
  TextBox box;
  box.text->color = {1, 1, 1, 0.5f};
  const float plain = box.WidthOf("abcd");
  box.text->text = "<color=#FF0000>ab</color>c<color=#00FF0080>d</color>";
  EXPECT_NEAR(box.text->preferredWidth(), plain, 1e-3f);
  engine::ui::MeshBuilder mb;
  box.text->PopulateMesh(mb, 1.0f);
  const auto& v = mb.vertices();
  // Four visible letters at six vertices each, with the tags adding none. Vertices 0, 6, 12 and 18
  // are therefore the first of a, b, c and d.
  ASSERT_EQ(v.size(), 4u * 6u);
  const glm::vec4 red = v[0].color, red2 = v[6].color, white = v[12].color, green = v[18].color;
  EXPECT_EQ(red, glm::vec4(1, 0, 0, 0.5f));  // the markup colour keeps the text's alpha
  EXPECT_EQ(red2, red);
  EXPECT_EQ(white, glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(glm::vec3(green), glm::vec3(0, 1, 0));
  // The alpha in the markup multiplies the text's own: 0x80 is 128, and 128 / 255 × 0.5 is about
  // 0.251.
  EXPECT_NEAR(green.a, (128.0f / 255.0f) * 0.5f, 1e-6f);
}

TEST(TextMarkup, UnknownOrBrokenTagsShowAsTheyAre) {
  // A tag is taken out only when it can be read as a colour. Six digits that are not hexadecimal,
  // or five digits, leave it as plain text, while a colour name works and an unclosed tag holds to
  // the end.
  const struct {
    const char* in;
    const char* shown;
  } cases[] = {
      {"<b>x</b>", "<b>x</b>"},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},  // nothing opened, so nothing closes
      {"a</color>b", "a</color>b"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"<color=red>x</color>", "x"},
      {"a < b", "a < b"},
      {"<color=#ffffff>unclosed", "unclosed"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ui::StripRichText(c.in), c.shown) << c.in;
  TextBox box;
  box.text->supportRichText = false;
  const float literal = box.WidthOf("<color=#FF0000>x</color>");
  box.text->supportRichText = true;
  // As plain text the string has 24 characters; with markup on only the x is measured, well under
  // a fifth of that width.
  EXPECT_LT(box.WidthOf("<color=#FF0000>x</color>"), literal / 5);
}

TEST(TextFont, SwappingTheFontChangesTheMeasureAndTheAtlas) {
  TextBox box;
  box.text->text = "Timber";
  const float regular = box.text->preferredWidth();
  auto* regularAtlas = box.text->layout().atlas;
  box.text->font = Font::DefaultBold();
  ASSERT_NE(box.text->font, nullptr);
  EXPECT_GT(box.text->preferredWidth(), regular);  // DejaVu Sans Bold is wider
  EXPECT_NE(box.text->layout().atlas, regularAtlas);
  // Loading the same path again must return the same object, not an equal copy.
  EXPECT_EQ(Font::Load(Font::kDefaultBoldPath), box.text->font);  // loaded once, shared
}

TEST(TextFont, AFileThatIsNotAFontIsRefusedWithItsName) {
  // Must exist before the first load, as it can find only messages logged while it is listening.
  engine::LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/Russian.ttf"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "/nonexistent/Russian.ttf"));
  const auto path = std::filesystem::temp_directory_path() / "td_ui_not_a_font.ttf";
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before the font loader opens it.
  std::ofstream(path) << "plain words, no glyphs";
  EXPECT_EQ(Font::Load(path.string()), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, path.string()));
  std::filesystem::remove(path);
}

TEST(TextFit, BestFitPicksTheLargestSizeThatFits) {
  TextBox box({300, 60});
  box.text->text = "Upgrade your fire rate";
  box.text->resizeTextForBestFit = true;
  box.text->resizeTextMinSize = 8;
  box.text->resizeTextMaxSize = 60;
  const int size = box.text->shownFontSize();
  // Strictly between the limits, which shows that the size came from fitting and not from being
  // clamped to either end.
  EXPECT_GT(size, 8);
  EXPECT_LT(size, 60);
  // Measures the same words at a fixed size in a separate box with best fit left off. Height is
  // unlimited in the measurement and compared afterwards, with half a unit allowed for rounding.
  auto fitsAt = [&](int s) {
    TextBox probe({300, 60}, s);
    probe.text->text = box.text->text;
    const glm::vec2 p = probe.text->GetPreferredSize({300, 1e9f});
    return p.y <= 60.5f && p.x <= 300.5f;
  };
  EXPECT_TRUE(fitsAt(size));
  // Two sizes up, not one, leaves a margin for rounding at the boundary.
  EXPECT_FALSE(fitsAt(size + 2));
}

TEST(TextDrawing, GlyphsReachTheRendererThroughOneAtlasTexture) {
  engine::Engine e;
  e.screen.SetSize(540, 960);
  auto backend = std::make_unique<engine::render::NullRenderer>(glm::ivec2(540, 960));
  // Kept because ownership moves into the render system two lines below; the pointer stays usable
  // for as long as the engine holds that system.
  auto* renderer = backend.get();
  renderer->KeepPixels(true);
  e.AddSystem<engine::render::RenderSystem>(std::move(backend));
  auto& root = e.CreateObject("canvas");
  root.AddComponent<engine::ui::Canvas>();
  for (const char* s : {"Wood 12", "Деньги 40"}) {
    auto& t = engine::ui::CreateUiObject(root, s).gameObject().AddComponent<Text>();
    t.text = s;
    t.fontSize = 30;
  }
  engine::HeadlessRunner run(e);
  run.RunFrames(2);
  int screenBatches = 0, triangles = 0;
  engine::render::TextureId atlas = 0;
  for (const auto& b : renderer->lastFrame()) {
    if (b.kind != engine::render::NullRenderer::Batch::Kind::Screen) continue;
    ++screenBatches;
    triangles += b.triangles;
    atlas = b.texture;
  }
  EXPECT_EQ(screenBatches, 1);  // both texts share the atlas of that font and size
  // The space has no picture, so the texts show 6 and 8 glyphs, each made of two triangles: 28 in
  // all.
  EXPECT_EQ(triangles, 2 * (6 + 8));
  ASSERT_TRUE(renderer->HasTexture(atlas));
  // The atlas holds coverage alone: some pixels drawn, most empty.
  EXPECT_EQ(renderer->TextureFormatOf(atlas), engine::render::TextureFormat::Alpha8);
  const auto& px = renderer->TexturePixels(atlas);
  int inked = 0;
  for (std::uint8_t p : px) inked += p > 128;
  EXPECT_GT(inked, 100);
  // With one byte per pixel, the size of the data is also the number of pixels.
  EXPECT_LT(inked, static_cast<int>(px.size()) / 4);
}

TEST(GlyphAtlasTextures, AFreedFontFreesItsTexturesAndANewRendererAtTheSameAddressGetsItsOwn) {
  // An optional builds its value in its own storage, so the renderer made by emplace() below has
  // the same address as the one before it. An atlas that knew its renderer by address alone would
  // hand back a dead texture number.
  std::optional<engine::render::NullRenderer> renderer(std::in_place);
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font) << "DejaVu Sans must be installed (fonts-dejavu-core)";
  engine::ui::GlyphAtlas& atlas = font->Atlas(31);
  // Puts a glyph into the atlas before its texture is asked for.
  atlas.Get(U'W');
  const auto first = atlas.TextureFor(*renderer);
  ASSERT_TRUE(renderer->HasTexture(first));
  // A renderer made where the freed one stood: the old texture number means nothing to it.
  renderer.reset();
  renderer.emplace();
  const auto second = atlas.TextureFor(*renderer);
  EXPECT_TRUE(renderer->HasTexture(second));
  EXPECT_EQ(renderer->textureCount(), 1);
  // Drops the last owner of the font while the renderer is still alive to release the texture. The
  // atlas reference above must not be used after this.
  font.reset();
  EXPECT_EQ(renderer->textureCount(), 0);
}
