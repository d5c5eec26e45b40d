#pragma once
#include <sstream>
#include <string>
#include <utility>

namespace engine {

// Builds a message from parts without <format>, which the web toolchain lacks.
template <typename... Parts>
std::string Str(Parts&&... parts) {
  std::ostringstream out;
  (out << ... << std::forward<Parts>(parts));
  return out.str();
}

}  // namespace engine
