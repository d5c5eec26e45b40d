/*
 * Turns PNG and JPEG bytes into RGBA8 pixels, and such pixels back into PNG bytes, with stb_image
 * doing the format work. InspectPicture checks byte count, signature and header in that order, and
 * DecodePicture runs it first, so pixel memory is spent only on a picture within the limits. A
 * refusal comes back as a status with a message, and the functions keep no state of their own
 * between calls.
 */
#include "engine/platform/image_codec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace engine::platform {
namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= sizeof kMagic && std::memcmp(b.data(), kMagic, sizeof kMagic) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

DecodeResult Refuse(DecodeStatus status, std::string message) {
  DecodeResult r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// A picture that was refused costs 0. Each pixel counts its stored samples twice and its four
// RGBA8 bytes twice: 1000 x 1000 with 3 channels of 1 byte gives 1,000,000 * (6 + 8) = 14,000,000
// bytes.
std::size_t PictureHeader::DecodeBytes() const {
  if (!ok()) return 0;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The inflated rows and the unfiltered samples are both at the stored depth.
  return pixels * (2u * static_cast<std::size_t>(channels) * bytesPerChannel + 2u * 4u);
}

PictureHeader InspectPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  PictureHeader h;
  auto refuse = [&h](DecodeStatus status, std::string message) {
    h.status = status;
    h.message = std::move(message);
    return h;
  };
  // stb_image takes the length as an int, so INT_MAX bounds the size even when the caller's
  // maxBytes is larger.
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
    return refuse(DecodeStatus::TooLarge,
                  std::to_string(bytes.size()) + " bytes, over the limit of " + std::to_string(limits.maxBytes));
  // stb_image reads more formats than these two; the signature check keeps the others from
  // reaching it.
  if (!IsPng(bytes) && !IsJpeg(bytes)) return refuse(DecodeStatus::NotAPicture, "not a PNG or JPEG picture");
  const int length = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(bytes.data(), length, &h.width, &h.height, &h.channels) || h.width <= 0 ||
      h.height <= 0)
    return refuse(DecodeStatus::NotAPicture, "damaged picture header");
  h.bytesPerChannel = stbi_is_16_bit_from_memory(bytes.data(), length) ? 2 : 1;
  // Multiplied as size_t because an int would overflow: 50,000 x 50,000 is 2,500,000,000.
  const std::size_t pixels = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  if (h.width > limits.maxWidth || h.height > limits.maxHeight || pixels > limits.maxPixels)
    return refuse(DecodeStatus::TooLarge, std::to_string(h.width) + " x " + std::to_string(h.height) +
                                              " pixels, over the limit of " + std::to_string(limits.maxWidth) +
                                              " x " + std::to_string(limits.maxHeight) + " and " +
                                              std::to_string(limits.maxPixels) + " pixels");
  h.status = DecodeStatus::Ok;
  return h;
}

DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  const PictureHeader header = InspectPicture(bytes, limits);
  if (!header.ok()) return Refuse(header.status, header.message);
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image deliver RGBA whatever the file stores; `channels` still receives
  // the stored count.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    return Refuse(DecodeStatus::NotAPicture,
                  std::string("damaged picture data") + (why ? std::string(": ") + why : ""));
  }
  DecodeResult r;
  r.status = DecodeStatus::Ok;
  r.picture.width = w;
  r.picture.height = h;
  r.picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return r;
}

std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  std::vector<std::uint8_t> out;
  // The encoder reads width * height * 4 bytes unchecked, so a 2 x 2 picture needs at least 16 in
  // its buffer.
  if (picture.empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) return out;
  if (!stbi_write_png_to_func(Append, &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    out.clear();
  return out;
}

}  // namespace engine::platform
