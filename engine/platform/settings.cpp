/*
 * Holds typed values in a map and mirrors them in a JSON file. The constructor loads the file, the
 * setters change only the map and raise dirty_, and Save writes the whole map when dirty_ is set.
 * SaveSoon, called during a frame, just raises saveAsked_, which OnInput of a later frame or the
 * destructor turns into a Save. Load checks each entry on its own, so one bad value does not cost
 * the others.
 */
#include "engine/platform/settings.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace engine::platform {
namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;

// The file: {"format": 1, "values": {"key": {"int": 1} | {"float": 0.5} | {"string": "x"}}}
Json ToJson(const std::map<std::string, std::variant<int, float, std::string>>& values) {
  Json out = Json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      out[key] = {{"int", *i}};
    else if (const float* f = std::get_if<float>(&value))
      out[key] = {{"float", static_cast<double>(*f)}};
    else
      out[key] = {{"string", std::get<std::string>(value)}};
  }
  return Json{{"format", kFormat}, {"values", out}};
}

// Unsigned numbers are tested first because one past the long long range would turn negative in
// the signed read: 18446744073709551615 would pass as -1. 2147483647 fits, 2147483648 does not.
bool FitsInt(const Json& v) {
  if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
  return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
}

}  // namespace

Settings::Settings(std::string filePath) : path_(std::move(filePath)) { Load(); }

Settings* Settings::Current() {
  Engine* e = Engine::Current();
  Settings* s = e ? Of(*e) : nullptr;
  if (!s) Log::Error("Stored settings: the running engine has none");
  return s;
}

Settings* Settings::Of(const Engine& engine) { return engine.GetSystem<Settings>(); }

int Settings::GetInt(const std::string& key, int fallback) const {
  const auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  const auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Settings::Put(const std::string& key, Value value) {
  auto it = values_.find(key);
  // Storing an equal value leaves dirty_ alone, so it causes no write. Variants of different types
  // are unequal, so int 1 replaced by float 1.0 does count as a change.
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(key, std::move(value));
  dirty_ = true;
}

void Settings::SetInt(const std::string& key, int value) { Put(key, value); }

void Settings::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Warning("Stored settings: refusing a non-finite value for \"" + key + "\"");
    return;
  }
  Put(key, value);
}

void Settings::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void Settings::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

Settings::~Settings() {
  if (saveAsked_) Save();
}

void Settings::SaveSoon() {
  const Engine* running = Engine::Current();
  if (running && running->inFrame() && Of(*running) == this)
    saveAsked_ = saveAsked_ || dirty_;
  else
    Save();  // no frame is coming to write it
}

void Settings::OnInput(Engine&) {
  if (saveAsked_) Save();
}

bool Settings::Save() {
  // Cleared before the write, so a failed save is not repeated every frame; dirty_ stays set and
  // the next Save or SaveSoon tries again.
  saveAsked_ = false;
  if (!dirty_) return true;  // the file holds these values already
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  // The directory is made first: "data/settings.json" creates "data", while a bare name or a file
  // directly under the root has none to create.
  const auto slash = path_.find_last_of('/');
  if (slash != std::string::npos && slash > 0) CreateDirectories(path_.substr(0, slash));
  // Invalid UTF-8 in a text value is written replaced rather than failing the whole save.
  const std::string text = ToJson(values_).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!WriteFileAtomic(path_, text)) {
    Log::Error("Stored settings: could not save " + path_ + "; the values stay in memory");
    return false;
  }
  dirty_ = false;
  return true;
}

// The values start out empty, and each early return leaves them so, which makes every getter
// answer its fallback.
void Settings::Load() {
  RemoveStaleTemporary(path_);
  const auto size = FileSize(path_);
  if (!size) return;  // first start
  if (*size > kMaxFileBytes) {
    Log::Error("Stored settings: " + path_ + " is " + std::to_string(*size) + " bytes, too large; using defaults");
    // Moved instead of copied, as its contents are never read into memory; dirty_ stays clear,
    // unlike in KeepAside.
    if (!MoveFile(path_, path_ + ".corrupt")) Log::Error("Stored settings: could not move " + path_ + " aside");
    return;
  }
  const auto bytes = ReadFile(path_, kMaxFileBytes);
  if (!bytes) {
    Log::Error("Stored settings: cannot read " + path_ + "; using defaults");
    return;
  }
  // With exceptions off, a syntax error gives a discarded value, which has to be tested before any
  // lookup.
  Json doc = Json::parse(*bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return KeepAside(*bytes, "not a JSON object");
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != kFormat)
    return KeepAside(*bytes, "field \"format\" missing or not " + std::to_string(kFormat));
  const auto values = doc.find("values");
  if (values == doc.end() || !values->is_object())
    return KeepAside(*bytes, "field \"values\" missing or not an object");

  std::string refused;
  for (const auto& [key, entry] : values->items()) {
    // The single member's name is the type and its value the content; two members would leave the
    // type ambiguous.
    if (!entry.is_object() || entry.size() != 1) {
      refused += " \"" + key + "\"";
      continue;
    }
    const auto first = entry.begin();
    const std::string& type = first.key();
    const Json& v = first.value();
    if (type == "int" && FitsInt(v)) {
      values_[key] = static_cast<int>(v.get<long long>());
    } else if (type == "float" && v.is_number() && std::isfinite(v.get<double>()) &&
               std::fabs(v.get<double>()) <= std::numeric_limits<float>::max()) {
      // Integers pass as floats too, so {"float": 1} reads as 1.0; 1e39 is refused since it
      // exceeds the largest float, about 3.4e38.
      values_[key] = static_cast<float>(v.get<double>());
    } else if (type == "string" && v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      refused += " \"" + key + "\"";
    }
  }
  // Called once after the loop, so the log names all refused keys together; the entries that read
  // well stay in values_.
  if (!refused.empty()) KeepAside(*bytes, "unreadable values for" + refused);
}

void Settings::KeepAside(const std::string& bytes, const std::string& why) {
  const std::string aside = path_ + ".corrupt";
  Log::Error("Stored settings: " + path_ + " is damaged (" + why +
             "); those values read as defaults, the file is kept as " + aside);
  dirty_ = true;  // the next save replaces the damaged file
  if (!WriteFileAtomic(aside, bytes)) Log::Error("Stored settings: could not keep a copy of " + path_);
}

}  // namespace engine::platform
