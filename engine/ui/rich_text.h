#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::ui {

// One character to show, with the colour markup around it (if any).
struct StyledChar {
  char32_t ch;
  bool hasColor = false;
  glm::vec4 color{1.0f};
};

// Reads `<color=#RRGGBB>`, `<color=#RRGGBBAA>` (and a few colour names) up to the matching
// `</color>`; colours nest. Anything else between angle brackets, a colour that does not parse and a
// closing tag with nothing open are shown as the text they are. With `markup` off every character shows.
std::vector<StyledChar> ParseRichText(const std::string& utf8, bool markup);
// The same into `out`, whose storage is reused.
void ParseRichText(const std::string& utf8, bool markup, std::vector<StyledChar>& out);
// The characters only, without the tags.
std::string StripRichText(const std::string& utf8);
// "#RRGGBB" or "#RRGGBBAA" (upper or lower case), or a colour name.
bool ParseColor(const std::string& value, glm::vec4& out);

}  // namespace engine::ui
