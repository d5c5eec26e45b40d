/*
 * Turns a string into placed glyph quads in three steps. Markup is parsed into characters,
 * LineBreaker gives each a pen position and groups them into lines, and LayoutText aligns the
 * shown lines and adds a quad for each visible character. The steps share one set of buffers per
 * thread, so a layout must finish before the next begins on that thread.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {
namespace {

// Absorbs float rounding, so a text still fits a box made exactly as wide or high as it was
// measured.
constexpr float kFitSlack = 1e-3f;
constexpr std::size_t kGlyphsReserved = 16;
constexpr std::size_t kLinesReserved = 4;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

// `index` points into the parsed characters; `x` runs from the line's left edge in layout units,
// before alignment. Newlines and carriage returns get no entry.
struct PlacedChar {
  int index;
  float x;
};
struct Line {
  int begin = 0, end = 0;  // its characters in the placed list
  float width = 0;         // to the end of the last visible character
};

// Buffers kept from one layout to the next: texts are laid out again whenever they change.
struct Scratch {
  std::vector<StyledChar> chars;
  std::vector<PlacedChar> placed;
  std::vector<Line> lines;
};

// Fills lines greedily: a word goes whole on the current line or starts the next. The characters
// must be parsed before Run, and an instance serves one run, since its pen state is not reset at
// the start.
class LineBreaker {
 public:
  LineBreaker(Scratch& s, GlyphAtlas& atlas, float unit, float maxWidth)
      : chars_(s.chars), placed_(s.placed), lines_(s.lines), atlas_(atlas), unit_(unit), maxWidth_(maxWidth) {
    placed_.clear();
    lines_.clear();
  }

  void Run() {
    const int n = static_cast<int>(chars_.size());
    for (int i = 0; i < n;) {
      const char32_t c = chars_[i].ch;
      if (c == U'\n') {
        EndLine();
        ++i;
      } else if (c == U'\r') {
        ++i;
      } else if (IsSpace(c)) {
        // A space never starts a new line itself; it may run past the edge.
        Place(i++);
      } else {
        i = PlaceWord(i);
      }
    }
    // Closes the last line even when it is empty, so an empty text has one line and a text ending
    // in a newline has an empty one after it.
    EndLine();
  }

 private:
  float Advance(int i) { return atlas_.Get(chars_[i].ch).advance * unit_; }

  int PlaceWord(int start) {
    int end = start;
    float width = 0;
    while (end < static_cast<int>(chars_.size()) && !IsSpace(chars_[end].ch) && chars_[end].ch != U'\n' &&
           chars_[end].ch != U'\r')
      width += Advance(end++);
    // With 100 units of room and the pen at 80, a word of 30 moves down. Without visible content
    // there is no break, so a long first word leaves no empty line above it.
    if (hasContent_ && pen_ + width > maxWidth_ + kFitSlack) EndLine();
    const bool tooLong = width > maxWidth_ + kFitSlack;
    for (int i = start; i < end; ++i) {
      // Requiring content puts at least one character on each line, even in a box of no width.
      // Five characters of 10 units in a width of 25 split as 2, 2 and 1.
      if (tooLong && hasContent_ && pen_ + Advance(i) > maxWidth_ + kFitSlack) EndLine();
      Place(i);
    }
    return end;
  }

  void Place(int i) {
    placed_.push_back({i, pen_});
    pen_ += Advance(i);
    // The width stops at the last visible character, so trailing spaces do not shift centred or
    // right-aligned lines. Spaces inside a line count once a visible character follows.
    if (!IsSpace(chars_[i].ch)) {
      hasContent_ = true;
      width_ = pen_;
    }
  }

  void EndLine() {
    const int end = static_cast<int>(placed_.size());
    lines_.push_back({begin_, end, width_});
    begin_ = end;
    width_ = 0;
    pen_ = 0;
    hasContent_ = false;
  }

  const std::vector<StyledChar>& chars_;
  std::vector<PlacedChar>& placed_;
  std::vector<Line>& lines_;
  GlyphAtlas& atlas_;
  float unit_;
  float maxWidth_;
  int begin_ = 0;
  float width_ = 0;
  float pen_ = 0;
  bool hasContent_ = false;
};

}  // namespace

TextLayout LayoutText(const std::string& text, const TextStyle& style, const Rect& box) {
  TextLayout layout;
  LayoutText(text, style, box, layout);
  return layout;
}

void LayoutText(const std::string& text, const TextStyle& style, const Rect& box, TextLayout& layout) {
  // Cleared before the early return below, so a missing font or a size of zero gives an empty
  // layout, not the previous one.
  layout.atlas = nullptr;
  layout.glyphs.clear();
  layout.lineWidths.clear();
  // Room for a counter or a label to grow a little without a new buffer in a later frame.
  layout.glyphs.reserve(kGlyphsReserved);
  layout.lineWidths.reserve(kLinesReserved);
  layout.shownLines = 0;
  layout.lineHeight = layout.width = layout.height = 0;
  if (!style.font || style.fontSize <= 0) return;
  const float scale = style.rasterScale > 0 ? style.rasterScale : 1.0f;
  // Atlases come in whole pixel sizes: 14 at scale 1.1 is 15.4, so 15. The unit below divides by
  // the atlas's real size (14 / 15), which keeps the rounding out of the layout.
  GlyphAtlas& atlas = style.font->Atlas(static_cast<int>(std::lround(style.fontSize * scale)));
  layout.atlas = &atlas;
  // Layout units per atlas pixel.
  const float unit = static_cast<float>(style.fontSize) / static_cast<float>(atlas.pixelSize());
  layout.lineHeight = atlas.lineHeight() * unit * style.lineSpacing;
  const float ascender = atlas.ascender() * unit;

  thread_local Scratch scratch;
  ParseRichText(text, style.richText, scratch.chars);
  const float maxWidth = style.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(box.width, 0.0f)
                                                                              : std::numeric_limits<float>::infinity();
  LineBreaker(scratch, atlas, unit, maxWidth).Run();
  const std::vector<StyledChar>& chars = scratch.chars;
  const std::vector<Line>& lines = scratch.lines;

  for (const Line& line : lines) {
    layout.lineWidths.push_back(line.width);
    layout.width = std::max(layout.width, line.width);
  }
  // Counts the lines truncation hides too, which lets best fit see that a text is too high.
  layout.height = static_cast<float>(lines.size()) * layout.lineHeight;
  int shown = static_cast<int>(lines.size());
  if (style.verticalOverflow == VerticalWrapMode::Truncate && layout.lineHeight > 0)
    shown = std::min(shown, static_cast<int>(std::floor((box.height + kFitSlack) / layout.lineHeight)));
  layout.shownLines = std::max(shown, 0);

  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  const int align = static_cast<int>(style.alignment);
  const int column = align % 3, row = align / 3;
  const float blockHeight = static_cast<float>(layout.shownLines) * layout.lineHeight;
  // y grows upwards and lines are placed down from `top`. The block holds the shown lines only, so
  // a truncated text is aligned by what remains.
  const float top = row == 0 ? box.yMax() : row == 1 ? box.center().y + blockHeight * 0.5f : box.y + blockHeight;
  // Read after line breaking, which has already asked the atlas for each placed character; a size
  // taken earlier could be out of date.
  const glm::vec2 atlasSize(static_cast<float>(atlas.width()), static_cast<float>(atlas.height()));

  for (int li = 0; li < layout.shownLines; ++li) {
    const Line& line = lines[li];
    const float left = column == 0 ? box.x : column == 1 ? box.center().x - line.width * 0.5f : box.xMax() - line.width;
    const float baseline = top - ascender - static_cast<float>(li) * layout.lineHeight;
    for (int p = line.begin; p < line.end; ++p) {
      const PlacedChar& pc = scratch.placed[p];
      const StyledChar& sc = chars[pc.index];
      const Glyph& g = atlas.Get(sc.ch);
      // A glyph without a picture needs no quad; its advance is already in the positions of those
      // after it.
      if (g.size.x == 0 || g.size.y == 0) continue;
      LaidGlyph laid{sc.ch, li, {}, {}, {}, {}, sc.hasColor, sc.color};
      // The bearing gives the picture's top above the baseline: 10 with a height of 13 puts the
      // lower edge 3 atlas pixels below it.
      laid.min = {left + pc.x + g.bearing.x * unit, baseline + (g.bearing.y - static_cast<float>(g.size.y)) * unit};
      laid.max = laid.min + glm::vec2(g.size) * unit;
      // Atlas rows count from the top, so the lower corner takes the larger v.
      laid.uvMin = glm::vec2(g.atlasPos.x, g.atlasPos.y + g.size.y) / atlasSize;
      laid.uvMax = glm::vec2(g.atlasPos.x + g.size.x, g.atlasPos.y) / atlasSize;
      layout.glyphs.push_back(laid);
    }
  }
}

}  // namespace engine::ui
