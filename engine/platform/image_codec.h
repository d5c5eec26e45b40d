#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::platform {

// RGBA8 pixels, rows from the top of the picture down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top of the picture down (the order PNG files use)
  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel at column x, row y counted from the top.
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  // Pixel at screen point (x, y) with the origin at the bottom left, as screen coordinates are given.
  const std::uint8_t* AtScreen(int x, int y) const { return At(x, height - 1 - y); }
};

// Bounds for pictures from untrusted sources; checked before any pixel is decoded.
struct PictureLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::size_t maxBytes = 16u * 1024 * 1024;
  std::size_t maxPixels = 4096u * 4096u;  // width times height
};

enum class DecodeStatus { Ok, NotAPicture, TooLarge };

struct DecodeResult {
  DecodeStatus status = DecodeStatus::NotAPicture;
  Picture picture;
  std::string message;  // why it was refused; empty on success
  bool ok() const { return status == DecodeStatus::Ok; }
};

// What a picture's header says, read without decoding any pixel.
struct PictureHeader {
  DecodeStatus status = DecodeStatus::NotAPicture;
  int width = 0, height = 0;
  int channels = 0;         // as stored
  int bytesPerChannel = 1;  // 2 for 16-bit PNG
  std::string message;      // why it was refused; empty when within the limits
  bool ok() const { return status == DecodeStatus::Ok; }
  // Memory a decode of this picture holds at its peak: the stored samples, the conversion to RGBA8 and
  // the copy into the result. Pictures whose header claims a size past the limits cost nothing: they
  // are refused before any of it.
  std::size_t DecodeBytes() const;
};

// Reads the header and checks it against `limits`; cheap enough for a frame.
PictureHeader InspectPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});

// Decodes PNG or JPEG bytes into RGBA. Other formats, damaged data and anything over `limits`
// are refused with a reason; nothing is logged (the caller knows what the bytes were).
DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});

// PNG bytes of `picture`; empty when the picture is empty or its pixel buffer is short.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

}  // namespace engine::platform
