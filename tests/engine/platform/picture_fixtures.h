#pragma once
#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/image_codec.h"

namespace test {

// A picture whose every pixel differs: red follows x, green follows y, blue and alpha vary.
inline engine::platform::Picture Gradient(int w, int h) {
  engine::platform::Picture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      px[0] = static_cast<std::uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      px[1] = static_cast<std::uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      px[2] = static_cast<std::uint8_t>((x + y) % 256);
      px[3] = static_cast<std::uint8_t>(255 - (x % 128));
    }
  return p;
}

inline std::vector<std::uint8_t> EncodeJpeg(const engine::platform::Picture& p, int quality = 95) {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
      },
      &out, p.width, p.height, 4, p.rgba.data(), quality);
  return out;
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace test
