/*
 * Turns UTF-8 text into characters that each carry an optional colour. One pass over the decoded
 * text keeps a stack of open colour tags and gives each character the innermost one. Tags that
 * aren't understood stay in the output as plain text, and StripRichText relies on the same pass,
 * so it removes exactly what the parser consumes.
 */
#include "engine/ui/rich_text.h"

#include <cctype>

#include "engine/ui/utf8.h"

namespace engine::ui {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool NamedColor(const std::string& name, glm::vec4& out) {
  struct Named {
    const char* name;
    glm::vec4 color;
  };
  static const Named kNames[] = {
      {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const auto& n : kNames)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

}  // namespace

// Names must match exactly, including case. Six digits leave alpha at 1: "#ff8000" gives 1, 128 /
// 255 (about 0.5) and 0. On failure `out` is left untouched.
bool ParseColor(const std::string& value, glm::vec4& out) {
  if (value.empty() || value[0] != '#') return NamedColor(value, out);
  const std::size_t digits = value.size() - 1;
  if (digits != 6 && digits != 8) return false;
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t c = 0; c < digits / 2; ++c) {
    const int hi = HexDigit(value[1 + 2 * c]), lo = HexDigit(value[2 + 2 * c]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<StyledChar> ParseRichText(const std::string& utf8, bool markup) {
  std::vector<StyledChar> out;
  ParseRichText(utf8, markup, out);
  return out;
}

void ParseRichText(const std::string& utf8, bool markup, std::vector<StyledChar>& out) {
  // Texts are laid out again whenever they change, often every frame: the work buffers are kept.
  thread_local std::u32string chars;
  thread_local std::vector<glm::vec4> open;
  thread_local std::string tag;
  if (chars.capacity() < 64) chars.reserve(64);  // short texts in any script without regrowing
  DecodeUtf8(utf8, chars);
  // The buffer outlives the call, so a colour left unclosed by the previous text would otherwise
  // tint this one.
  open.clear();
  out.clear();
  out.reserve(chars.size());
  auto push = [&](char32_t c) {
    StyledChar sc{c};
    if (!open.empty()) {
      sc.hasColor = true;
      sc.color = open.back();
    }
    out.push_back(sc);
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (markup && chars[i] == U'<') {
      // The tag runs to the first '>'. In "a<b <color=red>c" the first '<' yields "b <color=red",
      // which isn't a tag, so only that '<' is pushed and the scan still reaches the real tag.
      const std::size_t close = chars.find(U'>', i + 1);
      if (close != std::u32string::npos) {
        tag.clear();
        for (std::size_t k = i + 1; k < close; ++k) AppendUtf8(tag, chars[k]);
        glm::vec4 color;
        if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), color)) {
          open.push_back(color);
          // Lands on the '>', and the loop's increment then steps past it.
          i = close;
          continue;
        }
        // Closing restores the enclosing colour; with none open, the tag is shown as text.
        if (tag == "/color" && !open.empty()) {
          open.pop_back();
          i = close;
          continue;
        }
      }
    }
    push(chars[i]);
  }
}

std::string StripRichText(const std::string& utf8) {
  std::u32string chars;
  for (const StyledChar& c : ParseRichText(utf8, true)) chars.push_back(c.ch);
  return EncodeUtf8(chars);
}

}  // namespace engine::ui
