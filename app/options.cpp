/*
 * Turns the command-line words into an Options value, or into an error message for the user.
 * ParseOptions walks the words once from left to right; an option that takes a value consumes the
 * following word too, and the first bad word ends the parse. The helpers above it check number
 * text strictly before converting it, so trailing junk and out-of-range values are refused rather
 * than cut down. When an option is repeated, the last one wins.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/str.h"

namespace {

// Digits only: no sign, no space, no exponent, nothing past the uint64 range.
bool ParseWhole(const std::string& text, std::uint64_t& out) {
  // The largest uint64, 18446744073709551615, has 20 digits, so longer text is refused outright,
  // even when it is only padded with leading zeros.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // strtoull reports overflow through errno but does not reset it on success, so an old error
  // would otherwise look like a new one. This catches 20-digit numbers past the range, such as
  // 99999999999999999999.
  errno = 0;
  out = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

// A finite decimal such as 0.02 or 1e-3; no NaN, infinity or hexadecimal form.
bool ParseDecimal(const std::string& text, double& out) {
  // strtod would also accept "nan", "inf" and "0x10"; this character filter stops them before the
  // conversion.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The end check refuses half-read text: "1e" stops at the e. The finite check refuses overflow
  // such as 1e999. Empty text needs its own test, because there the end pointer already stands on
  // the terminator.
  return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// Both bounds are inclusive. A number outside them has already been written to out, so callers
// must go by the result.
bool WholeIn(const std::string& text, std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
  return ParseWhole(text, out) && out >= min && out <= max;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first lower-case x: "540x960" gives 540 and 960, while "540x960x2" fails because
  // "960x2" is not all digits. The caller's width and height change only after both halves pass.
  const auto x = text.find('x');
  std::uint64_t w = 0, h = 0;
  constexpr auto kMin = static_cast<std::uint64_t>(limits::kMinScreenSide);
  constexpr auto kMax = static_cast<std::uint64_t>(limits::kMaxScreenSide);
  if (x == std::string::npos || !WholeIn(text.substr(0, x), kMin, kMax, w) ||
      !WholeIn(text.substr(x + 1), kMin, kMax, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// The ranges and defaults in this text are written by hand; change them together with the limits
// namespace and the defaults in Options.
const char* UsageText() {
  return "Usage: timber_dash [options]\n"
         "       timber_dash save decode FILE | save encode FILE [OUT]\n"
         "       timber_dash check-content [CONTENT_DIR]   check every content file the game loads\n"
         "\n"
         "Options:\n"
         "  --help              show this text\n"
         "  --headless          no window, no sound device (the default when there is no display);\n"
         "                      the bot plays its career there\n"
         "  --autoplay          let the bot play (in the window too)\n"
         "  --frames N          stop after N frames (1 to 10000000)\n"
         "  --levels N          the bot's career: win N levels from the save, then stop (1 to 100000, default 10)\n"
         "  --balance FILE.csv  write the career's balance table per level, and FILE.png, its chart\n"
         "  --seed S            random seed (runs are reproducible for a seed)\n"
         "  --frame-time S      seconds per headless frame (0.0001 to 1, default 1/60)\n"
         "  --data-dir DIR      where the save and settings live (else TIMBER_DATA_DIR, else the user folder)\n"
         "  --lang English|Russian   language of the texts\n"
         "  --screenshot FILE   write a PNG of the last drawn frame\n"
         "  --record FILE       write a replay file: the run's start, frame times and pointer input\n"
         "  --replay FILE       play a replay file back headless and check it ends in the recorded state\n"
         "  --trace-start       log the time each start-up stage is reached\n"
         "  --size WxH          window size, each side 64 to 8192 (default 540x960; the bot needs W <= H)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word and moves i onto it, so that the loop goes on with the word after it.
    // The word is taken as it stands, even if it begins with a dash.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A whole number from min to max; the message names the option and the range.
    auto whole = [&](std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
      std::string text;
      if (!value(text)) return false;
      if (WholeIn(text, min, max, out)) return true;
      error = engine::Str(a, " needs a whole number from ", min, " to ", max, ", not '", text, "'");
      return false;
    };
    std::uint64_t n = 0;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the line still gives an error instead
      // of the help text.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--trace-start") {
      o.traceStart = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames") {
      if (!whole(1, limits::kMaxFrames, o.frames)) return std::nullopt;
    } else if (a == "--levels") {
      if (!whole(1, limits::kMaxLevels, n)) return std::nullopt;
      // The range check keeps n at 100000 or below, so the narrowing to int loses nothing.
      o.levels = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!whole(0, UINT64_MAX, o.seed)) return std::nullopt;
    } else if (a == "--frame-time") {
      std::string text;
      if (!value(text)) return std::nullopt;
      double seconds = 0;
      // The range is checked on the double, before the value is rounded to float.
      if (!ParseDecimal(text, seconds) || seconds < limits::kMinFrameSeconds || seconds > limits::kMaxFrameSeconds) {
        error = engine::Str("--frame-time needs seconds from ", limits::kMinFrameSeconds, " to ",
                            limits::kMaxFrameSeconds, ", not '", text, "'");
        return std::nullopt;
      }
      o.frameSeconds = static_cast<float>(seconds);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--lang") {
      if (!value(o.lang)) return std::nullopt;
      if (o.lang != "English" && o.lang != "Russian") {
        error = "--lang takes English or Russian, not '" + o.lang + "'";
        return std::nullopt;
      }
    } else if (a == "--balance") {
      if (!value(o.balance)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--size") {
      std::string s;
      if (!value(s)) return std::nullopt;
      if (!ParseSize(s, o.width, o.height)) {
        error = engine::Str("--size takes WIDTHxHEIGHT, each from ", limits::kMinScreenSide, " to ",
                            limits::kMaxScreenSide, " pixels (for example 540x960), not '", s, "'");
        return std::nullopt;
      }
    } else if (!a.empty() && a[0] != '-' && o.command.empty()) {
      // The first bare word starts a sub-command and takes everything after it: "--seed 5 save
      // decode FILE" sets the seed and leaves "save", "decode", "FILE" here. Options for the run
      // must therefore come before it.
      o.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}
