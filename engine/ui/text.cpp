/*
 * Lays a text out on demand and turns the result into quads. The texture, the mesh and the shown
 * size all go through layout(), which lays out again only when the text, style, raster scale,
 * rectangle or atlas size differs from its cached key. Measuring uses a separate buffer and leaves
 * that cache alone. The canvas's change check keeps its own record, completed after the mesh is
 * built.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Measuring runs whenever a best-fit text changes; its glyph list is kept between measures.
TextLayout& MeasureScratch() {
  // Shared by the texts of a thread: read the result before the next measure overwrites it.
  thread_local TextLayout measured;
  return measured;
}

}  // namespace

Font* Text::activeFont() {
  // A font set by the user wins at each call. The default is fetched on first need and held here,
  // so the returned pointer stays valid.
  if (font) return font.get();
  if (!defaultFont_) defaultFont_ = Font::Default();
  return defaultFont_.get();
}

// Only an overlay canvas scales the glyph pictures; without a canvas, in other modes or at a scale
// that is not positive the answer is 1.
float Text::RasterScale() {
  Canvas* c = canvas();
  if (!c || c->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) return 1.0f;
  const float s = c->scaleFactor();
  return s > 0 ? s : 1.0f;
}

TextStyle Text::StyleAt(int size) {
  TextStyle style;
  style.font = activeFont();
  style.fontSize = size;
  style.rasterScale = RasterScale();
  style.alignment = alignment;
  style.horizontalOverflow = horizontalOverflow;
  style.verticalOverflow = verticalOverflow;
  style.richText = supportRichText;
  style.lineSpacing = lineSpacing;
  return style;
}

// Wrapping is forced so that box.x counts even for a text set to overflow; an infinite width then
// breaks at newlines only. It measures at fontSize, not at the best-fit size.
glm::vec2 Text::GetPreferredSize(glm::vec2 box) {
  TextStyle style = StyleAt(fontSize);
  style.horizontalOverflow = HorizontalWrapMode::Wrap;
  style.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout& measured = MeasureScratch();
  LayoutText(text, style, Rect{0, 0, box.x, box.y}, measured);
  return {measured.width, measured.height};
}

float Text::preferredWidth() {
  return GetPreferredSize({std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()}).x;
}

float Text::preferredHeight() {
  const float width = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width
                                                                     : std::numeric_limits<float>::infinity();
  return GetPreferredSize({width, std::numeric_limits<float>::infinity()}).y;
}

// Binary search over whole sizes, relying on a smaller size fitting wherever a larger one does.
// With 10 to 40 it tries 25 first, then 33 if that fits or 17 if not. When nothing fits, the lower
// bound is returned. A minimum above the maximum is lowered to it, and sizes below 1 become 1.
int Text::BestFitSize(const Rect& box) {
  const int lo0 = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  const int hi0 = std::max(lo0, resizeTextMaxSize);
  // Every candidate is measured on one atlas (the largest size): advances scale with the size.
  const float measurePixels = static_cast<float>(hi0) * RasterScale();
  auto fits = [&](int size) {
    TextStyle style = StyleAt(size);
    // Cancels the size out of the atlas's pixel size: with a maximum of 40 at scale 2, size 20
    // gets scale 4, and 20 * 4 is the same 80 pixels.
    style.rasterScale = measurePixels / static_cast<float>(size);
    style.verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout& l = MeasureScratch();
    LayoutText(text, style, box, l);
    return l.height <= box.height + 1e-3f && l.width <= box.width + 1e-3f;
  };
  int lo = lo0, hi = hi0, best = lo0;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

Text::StyleKey Text::CurrentStyle() {
  StyleKey key;
  key.font = activeFont();
  key.fontSize = fontSize;
  key.minSize = resizeTextMinSize;
  key.maxSize = resizeTextMaxSize;
  key.lineSpacing = lineSpacing;
  key.alignment = alignment;
  key.horizontal = horizontalOverflow;
  key.vertical = verticalOverflow;
  key.bestFit = resizeTextForBestFit;
  key.richText = supportRichText;
  return key;
}

Text::CacheKey Text::CurrentKey() { return {CurrentStyle(), RasterScale(), rectTransform().rect()}; }

// Glyph coordinates are fractions of the atlas's size, so a cached layout goes stale when that
// size changes.
bool Text::AtlasMoved() const { return layout_.atlas && layout_.atlas->sizeRevision() != cachedAtlasRevision_; }

namespace {
// Bytes: a short label in Cyrillic takes two a letter.
constexpr std::size_t kCachedTextReserved = 48;
}  // namespace

const TextLayout& Text::layout() {
  // The text is compared in place and copied only when it changed: this runs every frame.
  CacheKey key = CurrentKey();
  if (cached_ && !AtlasMoved() && key == cachedKey_ && text == cachedText_) return layout_;
  shownSize_ = resizeTextForBestFit ? BestFitSize(key.box) : fontSize;
  LayoutText(text, StyleAt(shownSize_), key.box, layout_);
  // Taken after the layout, which itself asks the atlas for glyphs.
  cachedAtlasRevision_ = layout_.atlas ? layout_.atlas->sizeRevision() : -1;
  cachedKey_ = std::move(key);
  if (cachedText_.capacity() < kCachedTextReserved) cachedText_.reserve(kCachedTextReserved);  // room to grow
  cachedText_ = text;
  cached_ = true;
  return layout_;
}

int Text::shownFontSize() {
  layout();
  return shownSize_;
}

// Lays out first, so the atlas is the one the current glyphs refer to.
TextureRef Text::mainTexture() { return {0, layout().atlas}; }

bool Text::MeshInputsChanged() {
  // Asked before any early return, so the base check runs even when the text alone decides the
  // answer.
  const bool base = Graphic::MeshInputsChanged();
  const StyleKey style = CurrentStyle();
  // The atlas belongs to the font, so it is asked only while the font is the one it was seen with.
  if (style == seenStyle_ && text == seenText_ && !(seenAtlas_ && seenAtlas_->sizeRevision() != seenAtlasSize_))
    return base;
  seenStyle_ = style;
  if (seenText_.capacity() < kCachedTextReserved) seenText_.reserve(kCachedTextReserved);
  seenText_ = text;
  return true;
}

// The atlas is noted only now because building the mesh may lay out again and end with another
// atlas or size.
void Text::OnMeshBuilt() {
  seenAtlas_ = layout_.atlas;
  seenAtlasSize_ = seenAtlas_ ? seenAtlas_->sizeRevision() : -1;
}

void Text::PopulateMesh(MeshBuilder& out, float alpha) {
  for (const LaidGlyph& g : layout().glyphs) {
    // Markup replaces the colour but multiplies the alpha: markup at 0.5 on a component at 0.5,
    // drawn with alpha 0.5, gives 0.125.
    glm::vec4 c = g.hasColor ? glm::vec4(glm::vec3(g.color), g.color.a * color.a) : color;
    c.a *= alpha;
    out.AddQuad(g.min, g.max, g.uvMin, g.uvMax, c);
  }
}

}  // namespace engine::ui
