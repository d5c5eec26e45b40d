#include "engine/render/image.h"

#include <stb/stb_image_write.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine::render {
namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return out;
  if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    out.clear();
  return out;
}

bool SavePng(const std::string& path, const Image& image) {
  const std::vector<std::uint8_t> png = EncodePng(image);
  if (png.empty()) {
    Log::Error("PNG: nothing to write to " + path + " (empty picture)");
    return false;
  }
  if (!platform::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
    Log::Error("PNG: could not write " + path);
    return false;
  }
  return true;
}

}  // namespace engine::render
