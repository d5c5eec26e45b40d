#pragma once
#include <optional>
#include <string>

namespace engine {

// Content loaded by resource path ("Levels/Level_7") from the content folder.
class Resources {
 public:
  explicit Resources(std::string root = DefaultRoot()) : root_(std::move(root)) {}

  // TIMBER_CONTENT_DIR if set, else the content folder of the source tree.
  static std::string DefaultRoot();
  const std::string& root() const { return root_; }
  void SetRoot(std::string root) { root_ = std::move(root); }

  // The file a path names with the given extension (".json", ".wav", ".png").
  std::string FilePath(const std::string& path, const std::string& extension) const;
  bool Exists(const std::string& path, const std::string& extension) const;
  // The whole file, or nothing and an error line naming the path.
  std::optional<std::string> LoadText(const std::string& path, const std::string& extension = ".json") const;

 private:
  std::string root_;
};

}  // namespace engine
