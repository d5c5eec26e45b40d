// Paints the game's interface pictures as PNG files, then reads each file back to check it.
//   sprite_gen <output folder> [sheet.png]
// The optional sheet shows every picture on a grey ground, to be judged by eye in one look.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "tools/sprite_gen/sprites.h"

namespace {

// `name` becomes the file name without its extension as well as the printed label, so names must
// be unique or one picture overwrites another.
struct Recipe {
  const char* name;
  spritegen::Canvas (*paint)();
};

const Recipe kRecipes[] = {
    {"Money", spritegen::Money},
    {"Wood", spritegen::Wood},
    {"Hit", spritegen::Hit},
    {"Ad", spritegen::Ad},
    {"SoundOn", spritegen::SoundOn},
    {"SoundOff", spritegen::SoundOff},
    {"Button", spritegen::Button},
    {"Panel", spritegen::Panel},
    {"JoystickBase", spritegen::JoystickBase},
    {"JoystickKnob", spritegen::JoystickKnob},
    {"ProgressBack", spritegen::ProgressBack},
    {"ProgressFill", spritegen::ProgressFill},
    {"Desert", spritegen::Desert},
    {"Snow", spritegen::Snow},
    {"Forest", spritegen::Forest},
    {"Hand", spritegen::Hand},
};

// Pictures side by side in rows, over mid grey.
engine::platform::Picture Sheet(const std::vector<engine::platform::Picture>& pictures) {
  // Places the pictures first, because the sheet's height is known only after the last row, then
  // copies the pixels. The copy does no clipping, so a picture may be at most 984 wide to fit
  // between the gaps.
  constexpr int kWidth = 1000, kGap = 8;
  int x = kGap, y = kGap, row = 0;
  std::vector<glm::ivec2> at;
  for (const auto& p : pictures) {
    // A new row starts below the tallest picture of the row just ended. After the first six
    // recipes x is 888, so the 360-wide Button wraps to y = 8 + 160 + 8 = 176.
    if (x + p.width + kGap > kWidth) x = kGap, y += row + kGap, row = 0;
    at.emplace_back(x, y);
    x += p.width + kGap;
    row = std::max(row, p.height);
  }
  engine::platform::Picture sheet;
  sheet.width = kWidth;
  sheet.height = y + row + kGap;
  sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 128);
  for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (int py = 0; py < pictures[i].height; ++py)
      for (int px = 0; px < pictures[i].width; ++px) {
        const std::uint8_t* s = pictures[i].At(px, py);
        std::uint8_t* d = sheet.rgba.data() + (static_cast<std::size_t>(at[i].y + py) * sheet.width + at[i].x + px) * 4;
        // Straight-alpha blend in whole numbers, rounded down: white at alpha 128 over grey 128
        // gives 48896 / 255 = 191. The sheet's own alpha stays 255.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
      }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> [sheet.png]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // This overload reports a failure through `ec` instead of throwing.
  std::filesystem::create_directories(dir, ec);
  bool ok = true;
  std::vector<engine::platform::Picture> painted;
  for (const Recipe& r : kRecipes) {
    const auto picture = r.paint().ToPicture();
    const std::string path = (dir / (std::string(r.name) + ".png")).string();
    const auto bytes = engine::render::SavePng(path, picture) ? engine::platform::ReadFile(path) : std::nullopt;
    const auto back = bytes ? engine::platform::DecodePicture({reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                               bytes->size()})
                            : engine::platform::DecodeResult{};
    // PNG is lossless, so the bytes must match exactly, including the colours stored under fully
    // clear pixels. A mismatch marks the run as failed but lets the remaining pictures be painted.
    if (!back.ok() || back.picture.rgba != picture.rgba) {
      std::fprintf(stderr, "%s: does not read back as written\n", path.c_str());
      ok = false;
      continue;
    }
    painted.push_back(picture);
    std::printf("%-13s %4d x %-4d %7zu bytes\n", r.name, picture.width, picture.height, bytes->size());
  }
  // The sheet holds just the pictures that passed the check, and is written even when others
  // failed. Failing to save it also turns the exit code to 1; code 2 is kept for wrong usage.
  if (argc == 3 && !engine::render::SavePng(argv[2], Sheet(painted))) ok = false;
  return ok ? 0 : 1;
}
