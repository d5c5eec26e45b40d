/*
 * Converts between UTF-8 and code points. Decoding and validation share one strict decoder and
 * differ in how they meet a malformed sequence: one substitutes a replacement character and goes
 * on, the other stops. Encoding puts the same replacement in place of values UTF-8 cannot carry.
 */
#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at `i` and its value, or 0 when it is malformed.
std::size_t DecodeOne(const std::string& s, std::size_t i, char32_t& out) {
  // char may be signed, which would make bytes from 0x80 up negative and break the comparisons
  // below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t len;
  // `min` is the smallest value that needs `len` bytes; a lower result is an overlong form, such
  // as C0 80 for zero.
  char32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte or one from F8 up cannot start a sequence.
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return 0;
    // Each byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // Written only on success, so callers must check the length before using the value.
  out = cp;
  return len;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(const std::string& text, std::u32string& out) {
  out.clear();
  // Each step uses at least one byte, so this is always enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t n = DecodeOne(text, i, cp);
    out.push_back(n ? cp : kReplacement);
    // Moving one byte past a failure lets a valid character right after it survive: E2 82 41 gives
    // two replacements, then 'A'.
    i += n ? n : 1;
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  // Exact for ASCII; other characters take more bytes and may make the string grow.
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t n = DecodeOne(text, i, cp);
    if (!n) return false;
    i += n;
  }
  return true;
}

}  // namespace engine::ui
