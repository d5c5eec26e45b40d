#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine::ui {
namespace {

constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 1;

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

std::shared_ptr<Font> Font::Default() { return Load(kDefaultPath); }
std::shared_ptr<Font> Font::DefaultBold() { return Load(kDefaultBoldPath); }

bool Font::HasCharacter(char32_t ch) const { return FT_Get_Char_Index(face_->face, ch) != 0; }

GlyphAtlas& Font::Atlas(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& slot = atlases_[pixelSize];
  if (!slot) slot = std::make_unique<GlyphAtlas>(*this, pixelSize);
  return *slot;
}

GlyphAtlas::GlyphAtlas(Font& font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), dense_(kDenseGlyphs), denseLoaded_(kDenseGlyphs, false) {
  // Room for a few hundred characters at once: growing moves the texture coordinates of every glyph.
  width_ = height_ = pixelSize_ > 40 ? 1024 : 512;
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  // Fully transparent white, so filtering at glyph edges never darkens them.
  for (std::size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
  if (font_.face_->SetSize(pixelSize_)) {
    const FT_Size_Metrics& m = font_.face_->face->size->metrics;
    ascender_ = static_cast<float>(m.ascender) / 64.0f;
    descender_ = static_cast<float>(m.descender) / 64.0f;
    lineHeight_ = static_cast<float>(m.height) / 64.0f;
  }
  if (lineHeight_ <= 0) lineHeight_ = static_cast<float>(pixelSize_);
}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [renderer, up] : uploads_)
    if (up.id != 0 && !up.renderer.expired()) renderer->DestroyTexture(up.id);
}

void GlyphAtlas::Grow() {
  const int newHeight = height_ * 2;
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(width_) * newHeight * 4, 0);
  for (std::size_t i = 0; i < grown.size(); i += 4) grown[i] = grown[i + 1] = grown[i + 2] = 255;
  std::memcpy(grown.data(), pixels_.data(), pixels_.size());
  pixels_ = std::move(grown);
  height_ = newHeight;
  ++sizeRevision_;
  ++revision_;
}

bool GlyphAtlas::Reserve(glm::ivec2 size, glm::ivec2& at) {
  const glm::ivec2 need = size + glm::ivec2(kPadding);
  if (need.x > width_) return false;
  if (cursor_.x + need.x > width_) {
    cursor_ = {kPadding, cursor_.y + shelfHeight_};
    shelfHeight_ = 0;
  }
  while (cursor_.y + need.y > height_) {
    if (height_ * 2 > kMaxAtlasSide) return false;
    Grow();
  }
  at = cursor_;
  cursor_.x += need.x;
  shelfHeight_ = std::max(shelfHeight_, need.y);
  return true;
}

const Glyph& GlyphAtlas::Get(char32_t ch) {
  if (ch < kDenseGlyphs) {
    Glyph& g = dense_[ch];
    if (!denseLoaded_[ch]) {
      denseLoaded_[ch] = true;
      Draw(ch, g);
    }
    return g;
  }
  if (auto it = sparse_.find(ch); it != sparse_.end()) return it->second;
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
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  const FT_Bitmap& bmp = slot->bitmap;
  const glm::ivec2 size(static_cast<int>(bmp.width), static_cast<int>(bmp.rows));
  if (size.x == 0 || size.y == 0 || bmp.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  glm::ivec2 at;
  if (!Reserve(size, at)) {
    if (!full_) Log::Warning("Glyph atlas of " + font_.path() + " is full; some characters are not drawn");
    full_ = true;
    return;
  }
  for (int row = 0; row < size.y; ++row) {
    const unsigned char* src = bmp.buffer + row * bmp.pitch;
    std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(at.y + row) * width_ + at.x) * 4;
    for (int col = 0; col < size.x; ++col) dst[col * 4 + 3] = src[col];
  }
  g.atlasPos = at;
  g.size = size;
  ++revision_;
}

render::TextureId GlyphAtlas::TextureFor(render::Renderer& renderer) {
  Upload& up = uploads_[&renderer];
  if (up.renderer.expired()) up = {};  // never made, or made by a freed renderer at this address
  if (up.id == 0) {
    up.id = renderer.CreateTexture(width_, height_, pixels_.data());
    up.revision = revision_;
    up.renderer = renderer.lifetime();
  } else if (up.revision != revision_) {
    renderer.UpdateTexture(up.id, width_, height_, pixels_.data());
    up.revision = revision_;
  }
  return up.id;
}

}  // namespace engine::ui
