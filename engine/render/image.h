#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// RGBA8 pixels, rows from the top of the picture down (the order PNG files use).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel at column x, row y counted from the top.
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  // Pixel at screen point (x, y) with the origin at the bottom left, as screen coordinates are given.
  const std::uint8_t* AtScreen(int x, int y) const { return At(x, height - 1 - y); }
};

// PNG bytes of `image`; empty when the image is.
std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes `image` as a PNG file, replacing one of that name; false with a log line naming the path.
bool SavePng(const std::string& path, const Image& image);

}  // namespace engine::render
