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

DecodeResult DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX))
    return Refuse(DecodeStatus::TooLarge,
                  std::to_string(bytes.size()) + " bytes, over the limit of " + std::to_string(limits.maxBytes));
  if (!IsPng(bytes) && !IsJpeg(bytes)) return Refuse(DecodeStatus::NotAPicture, "not a PNG or JPEG picture");
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || w <= 0 || h <= 0)
    return Refuse(DecodeStatus::NotAPicture, "damaged picture header");
  if (w > limits.maxWidth || h > limits.maxHeight)
    return Refuse(DecodeStatus::TooLarge, std::to_string(w) + " x " + std::to_string(h) +
                                              " pixels, over the limit of " + std::to_string(limits.maxWidth) + " x " +
                                              std::to_string(limits.maxHeight));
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
  if (picture.empty() || picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4) return out;
  if (!stbi_write_png_to_func(Append, &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    out.clear();
  return out;
}

}  // namespace engine::platform
