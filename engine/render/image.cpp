/*
 * Encodes the whole picture in memory before the atomic write starts, so a picture that yields no
 * PNG bytes is reported without the file at the path being touched.
 */
#include "engine/render/image.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine::render {

bool SavePng(const std::string& path, const Image& image) {
  const std::vector<std::uint8_t> png = platform::EncodePng(image);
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
