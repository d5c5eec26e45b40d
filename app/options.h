#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command-line options of the game executable.
struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::uint64_t frames = 0;  // 0: until the run ends
  int levels = 10;  // of the autoplay career
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
  std::string dataDir;
  std::string lang;
  std::string screenshot;
  std::string record;  // write the run's replay file here
  std::string replay;  // play this replay file back instead of playing
  std::string balance;  // the autoplay career's balance table (CSV), its chart beside it
  bool traceStart = false;  // log each start-up stage with its time
  bool windowInput = true;  // false: the window draws only (tests that share a display)
  int width = 540;
  int height = 960;
  std::vector<std::string> command;  // a sub-command such as "save decode FILE"
};

// What a run accepts, on the command line and from a replay file alike: past these a headless run
// would never end (a frame time near 0, billions of frames) or the screen could not be played.
namespace limits {
constexpr double kMinFrameSeconds = 0.0001;
constexpr double kMaxFrameSeconds = 1.0;
constexpr std::uint64_t kMaxFrames = 10'000'000;  // 46 hours at 60 frames a second
constexpr int kMaxLevels = 100'000;
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 8192;
}  // namespace limits

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
