#pragma once
#include <string>

namespace engine::ui {

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after its first byte.
std::u32string DecodeUtf8(const std::string& text);
// The same into `out`, whose storage is reused.
void DecodeUtf8(const std::string& text, std::u32string& out);
std::string EncodeUtf8(const std::u32string& text);
void AppendUtf8(std::string& out, char32_t codepoint);
// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& text);

}  // namespace engine::ui
