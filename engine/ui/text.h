#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

// A text inside its rectangle, drawn with a font through a glyph atlas per font and pixel size.
// Texts are UTF-8; colour markup (see rich_text.h) colours parts of it. Markup colours keep this
// component's alpha, so fading a text fades its coloured words too.
class Text : public Graphic {
 public:
  std::string text;
  // Null: the default font (DejaVu Sans).
  std::shared_ptr<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  // Picks the largest size from min to max at which the text fits its rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool supportRichText = true;
  float lineSpacing = 1.0f;

  Font* activeFont();
  // Width of the widest line, unwrapped; height of the lines wrapped at the rectangle's width.
  float preferredWidth();
  float preferredHeight();
  // Widest line and height of all lines when wrapped within `box` (width and height).
  glm::vec2 GetPreferredSize(glm::vec2 box);
  // The size the text is drawn at (differs from fontSize under best fit).
  int shownFontSize();
  // The placed glyphs in the rectangle's space, as they will be drawn.
  const TextLayout& layout();

  TextureRef mainTexture() override;
  void PopulateMesh(MeshBuilder& out, float alpha) override;

 protected:
  bool MeshInputsChanged() override;
  void OnMeshBuilt() override;

 private:
  TextStyle StyleAt(int size);
  float RasterScale();
  int BestFitSize(const Rect& box);

  // Everything of the layout's input but the text, the box and the raster scale.
  struct StyleKey {
    Font* font = nullptr;
    int fontSize = 0, minSize = 0, maxSize = 0;
    float lineSpacing = 0;
    TextAnchor alignment{};
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    bool bestFit = false, richText = false;
    bool operator==(const StyleKey&) const = default;
  };
  struct CacheKey {
    StyleKey style;
    float rasterScale = 0;
    Rect box;
    bool operator==(const CacheKey&) const = default;
  };
  StyleKey CurrentStyle();
  CacheKey CurrentKey();
  bool AtlasMoved() const;
  std::shared_ptr<Font> defaultFont_;
  CacheKey cachedKey_;
  std::string cachedText_;
  int cachedAtlasRevision_ = -1;
  bool cached_ = false;
  int shownSize_ = 0;
  TextLayout layout_;
  // What the canvas last drew; apart from the layout's cache, which any caller of layout() refreshes.
  StyleKey seenStyle_;
  std::string seenText_;
  GlyphAtlas* seenAtlas_ = nullptr;
  int seenAtlasSize_ = -1;
};

}  // namespace engine::ui
