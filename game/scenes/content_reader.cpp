/*
 * Turns JSON text into values checked for type and range, and turns each fault in the text into a
 * readable line. Parse yields the document; a reader wraps one object of it, and the typed getters
 * look the value up through Field, report through Error and return the fallback whenever the value
 * cannot be used. Array hands out a reader per entry, all writing to the same error list. Readers
 * refer into the parsed document without copying it, so it must outlive them.
 */
#include "game/scenes/content_reader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
std::string ShortNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// "at line 3, column 7" of the byte where the reading stopped (1-based, as editors count).
std::string Place(const std::string& text, std::size_t byte) {
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its own code and place: "syntax error while parsing ...".
std::string Reason(const std::string& what) {
  // The first ": " ends the library's code and place; a message without one is kept whole.
  const auto colon = what.find(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}
}  // namespace

std::string ContentReader::Problem(const std::string& file, const std::string& entry, const std::string& field,
                                   const std::string& problem) {
  return file + ": " + (entry.empty() ? "(root)" : entry) + ": " + (field.empty() ? "-" : field) + ": " + problem;
}

std::optional<nlohmann::json> ContentReader::Parse(const std::string& text, const std::string& file,
                                                   std::vector<std::string>* errors) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    errors->push_back(Problem(file, "", "", "not valid JSON " + Place(text, e.byte) + ": " + Reason(e.what())));
    return std::nullopt;
  }
  // A list or a bare number is valid JSON but has no fields to read.
  if (!doc.is_object()) {
    errors->push_back(Problem(file, "", "", "the top level must be an object"));
    return std::nullopt;
  }
  return doc;
}

void ContentReader::Error(const char* field, const std::string& problem) {
  errors_->push_back(Problem(file_, entry_, field ? field : "", problem));
}

void ContentReader::AllowOnly(std::initializer_list<const char*> fields) {
  if (!node_.is_object()) {
    Error("", "must be an object");
    return;
  }
  // Walks the file's own fields, so a misspelt optional field is reported instead of its fallback
  // being used unnoticed.
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    bool known = false;
    for (const char* f : fields) known |= it.key() == f;
    if (!known) Error(it.key().c_str(), "unknown field");
  }
}

const nlohmann::json* ContentReader::Field(const char* field, bool required) {
  // A field holding a JSON null counts as present, so it goes on to the getter's type test and is
  // reported there.
  if (!node_.is_object() || !node_.contains(field)) {
    if (required) Error(field, "is required");
    return nullptr;
  }
  return &node_.at(field);
}

int ContentReader::Int(const char* field, int fallback, int min, int max, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  // 3.0 is stored as a floating-point number and is refused here.
  if (!v->is_number_integer()) {
    Error(field, "must be a whole number");
    return fallback;
  }
  // Read wider than int, so that 3000000000 is compared with the limits as written instead of
  // being cut down first.
  const long long n = v->get<long long>();
  if (n < min || n > max) {
    Error(field,
          "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " + std::to_string(n));
    return fallback;
  }
  return static_cast<int>(n);
}

float ContentReader::Float(const char* field, float fallback, float min, float max, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  if (!v->is_number()) {
    Error(field, "must be a number");
    return fallback;
  }
  const double d = v->get<double>();
  // NaN compares false with both limits, so it needs its own test.
  if (!std::isfinite(d) || d < min || d > max) {
    Error(field, "must be between " + ShortNumber(min) + " and " + ShortNumber(max) + ", not " + v->dump());
    return fallback;
  }
  return static_cast<float>(d);
}

bool ContentReader::Bool(const char* field, bool fallback) {
  const auto* v = Field(field, false);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Error(field, "must be true or false");
    return fallback;
  }
  return v->get<bool>();
}

std::string ContentReader::String(const char* field, const std::string& fallback, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  if (!v->is_string()) {
    Error(field, "must be a text");
    return fallback;
  }
  return v->get<std::string>();
}

int ContentReader::Choice(const char* field, std::initializer_list<const char*> names, int fallback, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  std::string list;
  int i = 0;
  for (const char* n : names) {
    // The index is the result, so the order of names must match the numbering the caller gives
    // them.
    if (v->is_string() && v->get<std::string>() == n) return i;
    list += (i ? ", " : "") + std::string(n);
    ++i;
  }
  Error(field, "must be one of " + list + ", not " + v->dump());
  return fallback;
}

glm::vec3 ContentReader::Vec3(const char* field, glm::vec3 fallback, glm::vec3 min, glm::vec3 max, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
    Error(field, "must be [x, y, z]");
    return fallback;
  }
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    const double d = (*v)[i].get<double>();
    if (!std::isfinite(d) || d < min[i] || d > max[i]) {
      Error(field, std::string("xyz").substr(i, 1) + " must be between " + ShortNumber(min[i]) + " and " +
                       ShortNumber(max[i]) + ", not " + (*v)[i].dump());
      // One bad component rejects the whole vector, never a mix of read and fallback values.
      return fallback;
    }
    out[i] = static_cast<float>(d);
  }
  return out;
}

std::vector<ContentReader> ContentReader::Array(const char* field, std::size_t maxCount, bool required) {
  std::vector<ContentReader> out;
  const auto* v = Field(field, required);
  if (!v) return out;
  if (!v->is_array()) {
    Error(field, "must be a list");
    return out;
  }
  // No return here: with maxCount 3 and five entries there is one problem and the first three are
  // still read.
  if (v->size() > maxCount)
    Error(field, "has " + std::to_string(v->size()) + " entries, at most " + std::to_string(maxCount));
  for (std::size_t i = 0; i < std::min(v->size(), maxCount); ++i)
    out.emplace_back((*v)[i], file_, std::string(field) + "[" + std::to_string(i) + "]", errors_);
  return out;
}
