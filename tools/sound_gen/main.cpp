// Renders the game's sound effects and music loop as 16-bit mono WAV files, then reads each file
// back and prints its levels, so a change to a recipe can be judged by numbers as well as by ear.
//   sound_gen <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/wav.h"
#include "tools/sound_gen/measure.h"
#include "tools/sound_gen/sounds.h"

namespace {

struct Recipe {
  const char* name;
  soundgen::Samples (*make)();
  bool loop;
};

const Recipe kRecipes[] = {
    {"Click", soundgen::Click, false},
    {"Shot", soundgen::Shot, false},
    {"Win", soundgen::Win, false},
    {"LevelUp", soundgen::LevelUp, false},
    {"GreenGate", soundgen::GreenGate, false},
    {"RedGate", soundgen::RedGate, false},
    {"Firework", soundgen::Firework, false},
    {"MoneyPick", soundgen::MoneyPick, false},
    {"DropBaseBreak", soundgen::DropBaseBreak, false},
    {"Denied", soundgen::Denied, false},
    {"BgMusic", soundgen::BgMusic, true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::uintmax_t bytes = 0;
  bool ok = true;
  for (const Recipe& r : kRecipes) {
    const soundgen::Samples samples = r.make();
    const std::string path = (dir / (std::string(r.name) + ".wav")).string();
    if (!engine::audio::WriteWav16(path, 1, soundgen::kRate, samples)) {
      std::fprintf(stderr, "%s: could not be written\n", path.c_str());
      ok = false;
      continue;
    }
    const auto clip = engine::audio::LoadWavFile(path);
    if (!clip) {
      std::fprintf(stderr, "%s: does not read back\n", path.c_str());
      ok = false;
      continue;
    }
    const soundgen::Measures m = soundgen::Measure(clip->data(), clip->frequency());
    std::printf("%s\n", soundgen::Describe(r.name, m, r.loop).c_str());
    if (m.clipped > 0) ok = false;
    bytes += std::filesystem::file_size(path, ec);
  }
  std::printf("total %.2f MB\n", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return ok ? 0 : 1;
}
