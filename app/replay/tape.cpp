#include "app/replay/tape.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/files.h"

namespace replay {

void Tape::AddFrame(float seconds) {
  if (!frameTimes.empty() && frameTimes.back().seconds == seconds)
    ++frameTimes.back().frames;
  else
    frameTimes.push_back({seconds, 1});
}

float Tape::FrameSeconds(std::uint64_t index) const {
  for (const Span& s : frameTimes) {
    if (index < s.frames) return s.seconds;
    index -= s.frames;
  }
  return frameTimes.empty() ? 1.0f / 60.0f : frameTimes.back().seconds;
}

namespace {

std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

bool FromHex(const std::string& hex, std::string& out) {
  auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

}  // namespace

bool SaveTape(const std::string& path, const Tape& tape, std::string& error) {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["seed"] = tape.seed;
  j["clockMs"] = tape.clockMs;
  j["width"] = tape.width;
  j["height"] = tape.height;
  j["lang"] = tape.lang;
  j["reachability"] = tape.reachability;
  j["files"] = nlohmann::ordered_json::object();
  for (const auto& [name, bytes] : tape.files) j["files"][name] = ToHex(bytes);
  j["frameTimes"] = nlohmann::ordered_json::array();
  for (const auto& s : tape.frameTimes) j["frameTimes"].push_back({s.seconds, s.frames});
  j["events"] = nlohmann::ordered_json::array();
  for (const auto& e : tape.events) j["events"].push_back({e.frame, static_cast<int>(e.kind), e.x, e.y, e.id});
  j["frames"] = tape.frames;
  j["hash"] = tape.hash;
  const std::string text = j.dump(1);
  if (engine::platform::WriteBytesAtomic(path, std::vector<std::uint8_t>(text.begin(), text.end()))) return true;
  error = "could not write the replay file " + path;
  return false;
}

std::optional<Tape> LoadTape(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a replay file (no JSON object)";
    return std::nullopt;
  }
  Tape t;
  std::string field;
  try {
    field = "version";
    if (j.at("version").get<int>() != 1) throw std::runtime_error("only version 1 is known");
    field = "seed", t.seed = j.at("seed").get<std::uint64_t>();
    field = "clockMs", t.clockMs = j.at("clockMs").get<std::int64_t>();
    field = "width", t.width = j.at("width").get<int>();
    field = "height", t.height = j.at("height").get<int>();
    field = "lang", t.lang = j.at("lang").get<std::string>();
    field = "reachability", t.reachability = j.at("reachability").get<int>();
    if (t.reachability < 0 || t.reachability > 2) throw std::runtime_error("not 0, 1 or 2");
    field = "files";
    for (const auto& [name, hex] : j.at("files").items())
      if (name.find('/') != std::string::npos || name == ".." || !FromHex(hex.get<std::string>(), t.files[name]))
        throw std::runtime_error("entry '" + name + "' is not a plain file name with hex bytes");
    field = "frameTimes";
    for (const auto& s : j.at("frameTimes")) {
      const Tape::Span span{s.at(0).get<float>(), s.at(1).get<std::uint64_t>()};
      if (!(span.seconds > 0 && span.seconds <= 1)) throw std::runtime_error("a frame time outside (0, 1] s");
      t.frameTimes.push_back(span);
    }
    field = "events";
    for (const auto& e : j.at("events")) {
      const int kind = e.at(1).get<int>();
      if (kind < 0 || kind > 2) throw std::runtime_error("an event kind other than 0, 1, 2");
      t.events.push_back({e.at(0).get<std::uint64_t>(), static_cast<PointerKind>(kind), e.at(2).get<float>(),
                          e.at(3).get<float>(), e.at(4).get<int>()});
    }
    field = "frames", t.frames = j.at("frames").get<std::uint64_t>();
    field = "hash", t.hash = j.at("hash").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    error = path + ": " + field + ": missing or of the wrong type";
    return std::nullopt;
  } catch (const std::exception& e) {
    error = path + ": " + field + ": " + e.what();
    return std::nullopt;
  }
  return t;
}

}  // namespace replay
