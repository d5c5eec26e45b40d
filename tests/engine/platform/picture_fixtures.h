#pragma once
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/image_codec.h"

// Exported by the stb library, not declared by its header.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* outLength, int quality);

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

// An RGBA PNG of `bits` (8 or 16) per sample whose row y holds (y, y + 40, y + 80, y + 120) mod 256 in
// every pixel (the high byte, at 16 bits): large pictures that travel in few bytes.
inline std::string StripedPng(int w, int h, int bits) {
  const int sampleBytes = bits / 8;
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(h) * (1 + static_cast<std::size_t>(w) * 4 * sampleBytes));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        raw.push_back(static_cast<unsigned char>((y + 40 * c) & 0xFF));
        if (sampleBytes == 2) raw.push_back(0x55);
      }
  }
  int zlength = 0;
  unsigned char* z = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &zlength, 5);
  auto u32 = [](std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
  };
  auto chunk = [&u32](std::string& out, const char* type, const std::string& data) {
    u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : typed) {
      crc ^= b;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    out += typed;
    u32(out, crc ^ 0xFFFFFFFFu);
  };
  std::string header;
  u32(header, static_cast<std::uint32_t>(w));
  u32(header, static_cast<std::uint32_t>(h));
  header += {static_cast<char>(bits), 6, 0, 0, 0};  // RGBA, deflate, adaptive filtering, no interlace
  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", std::string(reinterpret_cast<char*>(z), static_cast<std::size_t>(zlength)));
  chunk(png, "IEND", "");
  std::free(z);
  return png;
}

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace test
