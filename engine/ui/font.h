#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/glyph_page.h"

namespace engine::ui {

class Font;

// A character's picture in an atlas and its metrics, in pixels of the atlas size.
struct Glyph {
  bool present = false;    // the font has this character
  glm::ivec2 atlasPos{0};  // top-left pixel of the picture on the page
  glm::ivec2 size{0};      // picture size (0 for spaces)
  glm::vec2 bearing{0};    // from the pen on the baseline to the picture's left and top edge (y up)
  float advance = 0;       // pen movement after the character
};

// The characters of one font at one pixel size: their metrics, and their pictures on the font's
// glyph page, which every size of the font shares (so its texture and texture coordinates are the
// page's), filled as characters are asked for.
class GlyphAtlas {
 public:
  GlyphAtlas(Font& font, GlyphPage& page, int pixelSize);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  int pixelSize() const { return pixelSize_; }
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }  // negative: below the baseline
  float lineHeight() const { return lineHeight_; }

  // Draws the character onto the page on first use. A character the font lacks gets the font's
  // missing-glyph box and `present` false.
  const Glyph& Get(char32_t ch);

  int width() const { return page_.width(); }
  int height() const { return page_.height(); }
  // Coverage, one byte a pixel, rows from the top.
  const std::vector<std::uint8_t>& pixels() const { return page_.pixels(); }
  // Grows whenever pixels change; `sizeRevision` only when the page grows (texture coordinates move).
  int revision() const { return page_.revision(); }
  int sizeRevision() const { return page_.sizeRevision(); }

  // The page as an Alpha8 texture of `renderer`, created or brought up to date.
  render::TextureId TextureFor(render::Renderer& renderer) { return page_.TextureFor(renderer); }

 private:
  void Draw(char32_t ch, Glyph& g);

  Font& font_;
  GlyphPage& page_;
  int pixelSize_;
  float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  // Latin, Greek and Cyrillic by code point, made with the atlas, so a text's first use of a
  // character there never allocates; any other character in a map.
  static constexpr char32_t kDenseGlyphs = 0x500;
  std::vector<Glyph> dense_;
  std::vector<bool> denseLoaded_;
  std::unordered_map<char32_t, Glyph> sparse_;
};

// A TrueType or OpenType face loaded with FreeType. Fonts are shared: loading the same file again
// while it is in use returns the same font.
class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Null, with a log line naming the file, when it cannot be read as a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  bool HasCharacter(char32_t ch) const;
  // Sizes are clamped to 1..512 pixels.
  GlyphAtlas& Atlas(int pixelSize);

 private:
  friend class GlyphAtlas;
  struct FaceHandle;
  Font(std::string path, std::unique_ptr<FaceHandle> face);

  std::string path_;
  std::unique_ptr<FaceHandle> face_;
  GlyphPage page_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
  bool full_ = false;  // told once
};

}  // namespace engine::ui
