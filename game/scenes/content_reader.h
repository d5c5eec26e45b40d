#pragma once
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Reads one object of a content file with its place in the file, so that every problem can be
// reported with the file, the entry and the field. Reading never throws; problems collect in
// the shared error list and the values fall back to the defaults given.
class ContentReader {
 public:
  // "<file>: <entry>: <field>: <problem>", the one form of every content problem; an empty entry
  // is the file's top level "(root)", an empty field the entry as a whole "-".
  static std::string Problem(const std::string& file, const std::string& entry, const std::string& field,
                             const std::string& problem);

  ContentReader(const nlohmann::json& node, std::string file, std::string entry, std::vector<std::string>* errors)
      : node_(node), file_(std::move(file)), entry_(std::move(entry)), errors_(errors) {}

  // Parses `text`; a syntax error is reported and nothing is returned.
  static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& file,
                                             std::vector<std::string>* errors);

  bool isObject() const { return node_.is_object(); }
  bool Has(const char* field) const { return node_.is_object() && node_.contains(field); }
  // Reports fields other than these.
  void AllowOnly(std::initializer_list<const char*> fields);

  int Int(const char* field, int fallback, int min, int max, bool required = false);
  float Float(const char* field, float fallback, float min, float max, bool required = false);
  bool Bool(const char* field, bool fallback);
  std::string String(const char* field, const std::string& fallback, bool required = false);
  // One of `names`, as its index; `fallback` when absent.
  int Choice(const char* field, std::initializer_list<const char*> names, int fallback, bool required = false);
  // Each component finite and within [min, max].
  glm::vec3 Vec3(const char* field, glm::vec3 fallback, glm::vec3 min, glm::vec3 max, bool required = false);
  // The entries of an array field, each with its place ("gates[2]"); a longer list is a problem and
  // only its first `maxCount` entries are read.
  std::vector<ContentReader> Array(const char* field, std::size_t maxCount, bool required = false);

  void Error(const char* field, const std::string& problem);
  const std::string& entry() const { return entry_; }
  const std::string& file() const { return file_; }

 private:
  const nlohmann::json* Field(const char* field, bool required);
  const nlohmann::json& node_;
  std::string file_;
  std::string entry_;
  std::vector<std::string>* errors_;
};
