/*
 * Keeps a recorded run in memory and turns it into a JSON file and back. While recording, AddFrame
 * folds equal frame times into spans, and FrameSeconds unfolds them again by frame index. SaveTape
 * writes the fields out, with file contents as hex. LoadTape reads the same fields through the
 * strict helpers below, which throw on a bad value; it catches that, names the field in `error`
 * and returns no tape, so a caller gets a whole tape or none.
 */
#include "app/replay/tape.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "engine/core/saturate.h"
#include "engine/core/str.h"
#include "engine/platform/files.h"

namespace replay {

void Tape::AddFrame(float seconds) {
  // Exact float equality is wanted here, since playback must repeat the very same steps. Times
  // 0.016, 0.016, 0.02 become the spans {0.016, 2} and {0.02, 1}.
  if (!frameTimes.empty() && frameTimes.back().seconds == seconds)
    ++frameTimes.back().frames;
  else
    frameTimes.push_back({seconds, 1});
}

float Tape::FrameSeconds(std::uint64_t index) const {
  for (const Span& s : frameTimes) {
    // `index` is made relative to the next span as the walk goes on. With spans of 3 and 2 frames,
    // index 4 fails 4 < 3, becomes 1, and 1 < 2 picks the second span.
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
  // Takes lower-case digits, as ToHex writes them; any other character, capitals included, gives
  // -1.
  auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  if (hex.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // "4a" gives 4 * 16 + 10 = 74.
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// Numbers are read strictly: a value nlohmann would convert (a negative count to a huge unsigned
// one, 1e10 to an int) is refused with its range instead.
std::int64_t WholeIn(const nlohmann::json& v, std::int64_t min, std::int64_t max) {
  // True for unsigned values too, but not for floats, so 1e10 and 1.0 are both refused. An
  // unsigned value above INT64_MAX is ruled out before it is converted, as it would not fit.
  bool whole = v.is_number_integer();
  std::int64_t n = 0;
  if (v.is_number_unsigned())
    whole = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX), n = whole ? v.get<std::int64_t>() : 0;
  else if (whole)
    n = v.get<std::int64_t>();
  if (!whole || n < min || n > max) throw std::runtime_error(engine::Str("not a whole number from ", min, " to ", max));
  return n;
}

// An unsigned value too big for int64 turns negative in the conversion, so it still fails as long
// as `lo` is at least 0, as it is for the callers here.
bool Is(const nlohmann::json& v, int lo, int hi) {
  return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
}

float FiniteIn(const nlohmann::json& v, double min, double max, const char* what) {
  // A value that is no number becomes NAN, which fails both comparisons; the negated test below
  // therefore refuses it as well.
  const double d = v.is_number() ? v.get<double>() : NAN;
  if (!(d >= min && d <= max)) throw std::runtime_error(engine::Str(what, " outside ", min, " to ", max));
  return static_cast<float>(d);
}

int SideIn(const nlohmann::json& v) {
  return static_cast<int>(WholeIn(v, limits::kMinScreenSide, limits::kMaxScreenSide));
}

constexpr auto kMaxFrames = static_cast<std::int64_t>(limits::kMaxFrames);
constexpr std::int64_t kMaxClockMs = 253402300799999;  // the last millisecond of year 9999
constexpr double kMaxPointer = 1e6;                     // pixels either side of the screen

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
  // JSON strings must be UTF-8 and dump() throws on other bytes, so raw file contents go in as
  // hex.
  for (const auto& [name, bytes] : tape.files) j["files"][name] = ToHex(bytes);
  j["frameTimes"] = nlohmann::ordered_json::array();
  // A float widens to double exactly and is written with enough digits to read back the same, so
  // LoadTape gets the identical frame time.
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
  // With exceptions off, a syntax error yields a discarded value instead of a throw.
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a replay file (no JSON object)";
    return std::nullopt;
  }
  Tape t;
  // The field being read. It is set before its value is touched, so both handlers below can name
  // the one that failed.
  std::string field;
  try {
    field = "version";
    if (!Is(j.at("version"), 1, 1)) throw std::runtime_error("only version 1 is known");
    field = "seed";
    if (!j.at("seed").is_number_unsigned()) throw std::runtime_error("not a whole number of at least 0");
    t.seed = j.at("seed").get<std::uint64_t>();
    field = "clockMs", t.clockMs = WholeIn(j.at("clockMs"), 0, kMaxClockMs);
    field = "width", t.width = SideIn(j.at("width"));
    field = "height", t.height = SideIn(j.at("height"));
    field = "lang", t.lang = j.at("lang").get<std::string>();
    field = "reachability";
    if (!Is(j.at("reachability"), 0, 2)) throw std::runtime_error("not 0, 1 or 2");
    t.reachability = j.at("reachability").get<int>();
    field = "files";
    // The name is tested first, so a refused name adds no entry to `t.files`.
    for (const auto& [name, hex] : j.at("files").items())
      if (name.find('/') != std::string::npos || name == ".." || !FromHex(hex.get<std::string>(), t.files[name]))
        throw std::runtime_error("entry '" + name + "' is not a plain file name with hex bytes");
    field = "frameTimes";
    for (const auto& s : j.at("frameTimes")) {
      const float seconds = FiniteIn(s.at(0), limits::kMinFrameSeconds, limits::kMaxFrameSeconds, "a frame time (s)");
      t.frameTimes.push_back({seconds, static_cast<std::uint64_t>(WholeIn(s.at(1), 1, kMaxFrames))});
    }
    field = "events";
    for (const auto& e : j.at("events")) {
      if (!Is(e.at(1), 0, 2)) throw std::runtime_error("an event kind other than 0, 1, 2");
      t.events.push_back({static_cast<std::uint64_t>(WholeIn(e.at(0), 0, kMaxFrames)),
                          static_cast<PointerKind>(e.at(1).get<int>()), FiniteIn(e.at(2), -kMaxPointer, kMaxPointer, "a pointer x"),
                          FiniteIn(e.at(3), -kMaxPointer, kMaxPointer, "a pointer y"),
                          static_cast<int>(WholeIn(e.at(4), engine::kIntMin, engine::kIntMax))});
    }
    field = "frames", t.frames = static_cast<std::uint64_t>(WholeIn(j.at("frames"), 0, kMaxFrames));
    field = "hash", t.hash = j.at("hash").get<std::string>();
  } catch (const nlohmann::json::exception&) {
    // The library's exceptions derive from std::exception, so this handler has to come before the
    // general one. It covers absent keys, short arrays and wrong types.
    error = path + ": " + field + ": missing or of the wrong type";
    return std::nullopt;
  } catch (const std::exception& e) {
    error = path + ": " + field + ": " + e.what();
    return std::nullopt;
  }
  return t;
}

}  // namespace replay
