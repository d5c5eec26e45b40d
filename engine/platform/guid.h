#pragma once
#include <string>
#include <string_view>

namespace engine::platform {

// A random (version 4) identifier in its 36-character form: 8-4-4-4-12 lower-case hex digits.
// The bits come from the operating system's random source, never from a seeded generator.
std::string NewGuid();

// Whether `text` has exactly that form (any version), lower-case only.
bool IsGuidText(std::string_view text);

}  // namespace engine::platform
