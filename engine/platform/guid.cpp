/*
 * Makes random version 4 identifiers as lowercase text and checks whether a text has that shape.
 * NewGuid draws 16 bytes from the system, fixes the version and variant bits, then prints them in
 * hex.
 */
#include "engine/platform/guid.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <random>

namespace engine::platform {
namespace {

void FillRandom(std::array<std::uint8_t, 16>& bytes) {
  if (::getentropy(bytes.data(), bytes.size()) == 0) return;
  // Only reached where the system call is missing; random_device still reads the OS source.
  std::random_device device;
  for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
}

}  // namespace

std::string NewGuid() {
  std::array<std::uint8_t, 16> b{};
  FillRandom(b);
  // 0xAB becomes 0x4B: the low half stays random.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes land at text positions 8, 13, 18 and 23, which IsGuidText
    // expects.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0F]);
  }
  return out;
}

// Checks the form only: uppercase digits are refused, while version and variant are not examined.
bool IsGuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine::platform
