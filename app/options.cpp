#include "app/options.h"

#include <cstdlib>

namespace {

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

}  // namespace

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
         "  --frames N          stop after N frames\n"
         "  --levels N          the bot's career: win N levels from the save, then stop (default 10)\n"
         "  --balance FILE.csv  write the career's balance table per level, and FILE.png, its chart\n"
         "  --seed S            random seed (runs are reproducible for a seed)\n"
         "  --frame-time S      seconds per headless frame (default 1/60)\n"
         "  --data-dir DIR      where the save and settings live (else TIMBER_DATA_DIR, else the user folder)\n"
         "  --lang English|Russian   language of the texts\n"
         "  --screenshot FILE   write a PNG of the last drawn frame\n"
         "  --record FILE       write a replay file: the run's start, frame times and pointer input\n"
         "  --replay FILE       play a replay file back headless and check it ends in the recorded state\n"
         "  --size WxH          window size (default 540x960)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](double& out, double min) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseNumber(text, out) || out < min) {
        error =
            a + " needs a number of at least " + std::to_string(static_cast<long long>(min)) + ", not '" + text + "'";
        return false;
      }
      return true;
    };
    double n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames") {
      if (!number(n, 1)) return std::nullopt;
      o.frames = static_cast<std::uint64_t>(n);
    } else if (a == "--levels") {
      if (!number(n, 1)) return std::nullopt;
      o.levels = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!number(n, 0)) return std::nullopt;
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--frame-time") {
      if (!number(n, 0) || n <= 0 || n > 1) {
        if (error.empty()) error = "--frame-time needs seconds between 0 and 1";
        return std::nullopt;
      }
      o.frameSeconds = static_cast<float>(n);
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
      const auto x = s.find('x');
      double w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h) || w < 64 ||
          h < 64) {
        error = "--size takes WIDTHxHEIGHT, for example 540x960";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (!a.empty() && a[0] != '-' && o.command.empty()) {
      o.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}
