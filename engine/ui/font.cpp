/*
 * Loads font files through FreeType and turns characters into metrics and coverage pictures on one
 * page shared by all pixel sizes of a font. Font::Load hands out shared fonts, Font::Atlas makes
 * one GlyphAtlas for each size, and GlyphAtlas::Get draws a character on its first request and
 * answers from its cache afterwards. The atlases of a font also share one FreeType face, whose
 * current size is state, so size-dependent work sets the size first.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine::ui {
namespace {

// One FreeType library for the process; the game draws on its main thread only.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      Log::Error("FreeType could not be initialised");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

// The entries are weak, so the map keeps no font alive. An expired entry stays under its path
// until the next successful load there replaces it.
std::map<std::string, std::weak_ptr<Font>>& LoadedFonts() {
  static std::map<std::string, std::weak_ptr<Font>> fonts;
  return fonts;
}

}  // namespace

struct Font::FaceHandle {
  FT_Face face = nullptr;
  int currentSize = 0;
  ~FaceHandle() {
    if (face) FT_Done_Face(face);
  }
  // Skips FreeType when the face already has this size. currentSize changes only after success, so
  // a size that failed is tried again on the next call.
  bool SetSize(int px) {
    if (currentSize == px) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    currentSize = px;
    return true;
  }
};

Font::Font(std::string path, std::unique_ptr<FaceHandle> face) : path_(std::move(path)), face_(std::move(face)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto& loaded = LoadedFonts();
  if (auto it = loaded.find(path); it != loaded.end())
    if (auto font = it->second.lock()) return font;
  FT_Library lib = Library();
  if (!lib) return nullptr;
  auto handle = std::make_unique<FaceHandle>();
  if (FT_New_Face(lib, path.c_str(), 0, &handle->face) != 0 || !handle->face) {
    // With the face null, ~FaceHandle does not call FT_Done_Face.
    handle->face = nullptr;
    Log::Error("Font file " + path + ": cannot be read as a font");
    return nullptr;
  }
  if (!(handle->face->face_flags & FT_FACE_FLAG_SCALABLE)) {
    Log::Error("Font file " + path + ": not a scalable font");
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(path, std::move(handle)));
  loaded[path] = font;
  return font;
}

// The paths are made once: texts ask for the default font while they are laid out, in frames of play.
std::shared_ptr<Font> Font::Default() {
  static const std::string path(kDefaultPath);
  return Load(path);
}
std::shared_ptr<Font> Font::DefaultBold() {
  static const std::string path(kDefaultBoldPath);
  return Load(path);
}

bool Font::HasCharacter(char32_t ch) const { return FT_Get_Char_Index(face_->face, ch) != 0; }

GlyphAtlas& Font::Atlas(int pixelSize) {
  // Clamped before the lookup, so requests for 600 and 512 share one atlas.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& slot = atlases_[pixelSize];
  if (!slot) slot = std::make_unique<GlyphAtlas>(*this, page_, pixelSize);
  return *slot;
}

GlyphAtlas::GlyphAtlas(Font& font, GlyphPage& page, int pixelSize)
    : font_(font), page_(page), pixelSize_(pixelSize), dense_(kDenseGlyphs), denseLoaded_(kDenseGlyphs, false) {
  if (font_.face_->SetSize(pixelSize_)) {
    const FT_Size_Metrics& m = font_.face_->face->size->metrics;
    // FreeType gives these metrics in 1/64 pixel: 1216 becomes 19.0.
    ascender_ = static_cast<float>(m.ascender) / 64.0f;
    descender_ = static_cast<float>(m.descender) / 64.0f;
    lineHeight_ = static_cast<float>(m.height) / 64.0f;
  }
  if (lineHeight_ <= 0) lineHeight_ = static_cast<float>(pixelSize_);
}

const Glyph& GlyphAtlas::Get(char32_t ch) {
  if (ch < kDenseGlyphs) {
    Glyph& g = dense_[ch];
    if (!denseLoaded_[ch]) {
      // Set before drawing, so a character that fails to draw is not tried again on later calls.
      denseLoaded_[ch] = true;
      Draw(ch, g);
    }
    return g;
  }
  if (auto it = sparse_.find(ch); it != sparse_.end()) return it->second;
  // References into an unordered_map survive rehashing, so glyphs handed out earlier stay valid as
  // others are added.
  Glyph& g = sparse_[ch];
  Draw(ch, g);
  return g;
}

void GlyphAtlas::Draw(char32_t ch, Glyph& g) {
  FT_Face face = font_.face_->face;
  const FT_UInt index = FT_Get_Char_Index(face, ch);
  g.present = index != 0;
  if (!font_.face_->SetSize(pixelSize_) || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
    return;
  const FT_GlyphSlot slot = face->glyph;
  // The unhinted advance keeps measured widths proportional to the size.
  g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
  // The metrics are filled in before the picture is placed, so a space, or a character the full
  // page turns away, still moves the pen while its size stays 0.
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  const FT_Bitmap& bmp = slot->bitmap;
  const glm::ivec2 size(static_cast<int>(bmp.width), static_cast<int>(bmp.rows));
  if (size.x == 0 || size.y == 0 || bmp.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  glm::ivec2 at;
  if (!page_.Reserve(size, at)) {
    if (!font_.full_) Log::Warning("Glyph page of " + font_.path() + " is full; some characters are not drawn");
    font_.full_ = true;
    return;
  }
  page_.Put(at, size, bmp.buffer, bmp.pitch);
  g.atlasPos = at;
  g.size = size;
}

}  // namespace engine::ui
