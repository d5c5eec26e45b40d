#include "game/scenes/content_reader.h"

#include <cmath>
#include <sstream>

namespace {
std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

std::string ContentReader::Problem(const std::string& file, const std::string& entry, const std::string& field,
                                   const std::string& problem) {
  return file + ": " + (entry.empty() ? "(root)" : entry) + ": " + (field.empty() ? "-" : field) + ": " + problem;
}

std::optional<nlohmann::json> ContentReader::Parse(const std::string& text, const std::string& file,
                                                   std::vector<std::string>* errors) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors->push_back(Problem(file, "", "", "not valid JSON"));
    return std::nullopt;
  }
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
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    bool known = false;
    for (const char* f : fields) known |= it.key() == f;
    if (!known) Error(it.key().c_str(), "unknown field");
  }
}

const nlohmann::json* ContentReader::Field(const char* field, bool required) {
  if (!node_.is_object() || !node_.contains(field)) {
    if (required) Error(field, "is required");
    return nullptr;
  }
  return &node_.at(field);
}

int ContentReader::Int(const char* field, int fallback, int min, int max, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  if (!v->is_number_integer()) {
    Error(field, "must be a whole number");
    return fallback;
  }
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
  if (!std::isfinite(d) || d < min || d > max) {
    Error(field, "must be between " + Num(min) + " and " + Num(max) + ", not " + v->dump());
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
    if (v->is_string() && v->get<std::string>() == n) return i;
    list += (i ? ", " : "") + std::string(n);
    ++i;
  }
  Error(field, "must be one of " + list + ", not " + v->dump());
  return fallback;
}

glm::vec3 ContentReader::Vec3(const char* field, glm::vec3 fallback, bool required) {
  const auto* v = Field(field, required);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
    Error(field, "must be [x, y, z]");
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

std::vector<ContentReader> ContentReader::Array(const char* field, bool required) {
  std::vector<ContentReader> out;
  const auto* v = Field(field, required);
  if (!v) return out;
  if (!v->is_array()) {
    Error(field, "must be a list");
    return out;
  }
  for (std::size_t i = 0; i < v->size(); ++i)
    out.emplace_back((*v)[i], file_, std::string(field) + "[" + std::to_string(i) + "]", errors_);
  return out;
}
