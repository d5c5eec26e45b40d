#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test {

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempDir {
 public:
  explicit TempDir(const char* prefix = "td") {
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace test
