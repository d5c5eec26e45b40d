/*
 * Maps resource paths to files under a root folder and reads them whole. Each lookup opens the
 * file anew, so nothing is cached here.
 */
#include "engine/core/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

#ifndef TD_CONTENT_DIR
#define TD_CONTENT_DIR "content"
#endif

namespace engine {

std::string Resources::DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TIMBER_CONTENT_DIR"); env && *env) return env;
  return TD_CONTENT_DIR;
}

std::string Resources::FilePath(const std::string& path, const std::string& extension) const {
  return root_ + "/" + path + extension;
}

bool Resources::Exists(const std::string& path, const std::string& extension) const {
  std::ifstream in(FilePath(path, extension), std::ios::binary);
  return in.good();
}

std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& extension) const {
  // An empty path, a leading slash or ".." anywhere is refused, with the same error line and empty
  // result as a missing file.
  const bool unsafe = path.empty() || path.find("..") != std::string::npos || path.front() == '/';
  std::ifstream in(FilePath(path, extension), std::ios::binary);
  if (unsafe || !in) {
    Log::Error("Resource not found: \"" + path + "\" (" + FilePath(path, extension) + ")");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
