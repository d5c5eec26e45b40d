#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/rect.h"

namespace engine::ui {

class Font;
class GlyphAtlas;

// Where the block of lines sits in its box.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextStyle {
  Font* font = nullptr;
  int fontSize = 14;      // in layout units
  float rasterScale = 1;  // pixels per layout unit the glyph pictures are drawn at
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool richText = true;
  float lineSpacing = 1.0f;
};

// A placed character picture, in the box's space.
struct LaidGlyph {
  char32_t ch;
  int line;
  glm::vec2 min, max;      // lower-left and upper-right corners
  glm::vec2 uvMin, uvMax;  // texture coordinates of those corners
  bool hasColor;           // coloured by markup
  glm::vec4 color;
};

struct TextLayout {
  GlyphAtlas* atlas = nullptr;
  std::vector<LaidGlyph> glyphs;
  std::vector<float> lineWidths;  // every line, shown or not; trailing spaces not counted
  int shownLines = 0;
  float lineHeight = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

// Breaks lines at newlines and, when wrapping, at spaces before the box's width (a word longer
// than the box is broken between characters); places the lines by the alignment.
TextLayout LayoutText(const std::string& text, const TextStyle& style, const Rect& box);
// The same into `out`, whose storage is reused.
void LayoutText(const std::string& text, const TextStyle& style, const Rect& box, TextLayout& out);

}  // namespace engine::ui
