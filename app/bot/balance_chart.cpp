/*
 * Draws the balance table into a plain RGBA picture, pixel by pixel. Lines are rows of overlapping
 * soft dots and text is copied from the font's glyph atlas, and both end in Blend, which clips and
 * mixes. DrawChart first finds the top of each scale over all rows, as the curves and their key
 * depend on it. Then it draws the grid, axes, ticks and curves in that order, so the curves lie
 * over the grid.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "app/bot/balance_report.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace bot {
namespace {

using Colour = std::array<std::uint8_t, 3>;

// A white sheet to draw on, y counted from the top.
struct Sheet {
  engine::platform::Picture picture;
  Sheet(int w, int h) {
    picture.width = w;
    picture.height = h;
    // Opaque white. Blend changes only the three colour bytes, so the alpha stays at 255.
    picture.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
  }
  void Blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || alpha <= 0.0f) return;
    std::uint8_t* p = picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    // Moves each channel by alpha towards the colour: 255 towards 40 at 0.5 gives 147.5, stored as
    // 148. Only the upper end needs a clamp, as zero and below have returned already.
    for (int k = 0; k < 3; ++k)
      p[k] = static_cast<std::uint8_t>(std::lround(p[k] + (static_cast<float>(c[k]) - p[k]) * std::min(alpha, 1.0f)));
  }
  void Dot(float x, float y, Colour c, float radius) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
        // Measured from the pixel's centre. The opacity then falls from 1 to 0 across one pixel at
        // the rim: radius 1.2 at distance 1.4 gives 0.3.
        const float d = std::hypot(static_cast<float>(px) + 0.5f - x, static_cast<float>(py) + 0.5f - y);
        Blend(px, py, c, radius + 0.5f - d);
      }
  }
  void Line(glm::vec2 a, glm::vec2 b, Colour c, float radius) {
    // Two steps per pixel of length leave no gaps: 10 pixels take 20 steps and 21 dots. The
    // minimum of one keeps the division below valid when both ends meet.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) * 2.0f));
    for (int i = 0; i <= steps; ++i) {
      const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
      Dot(p.x, p.y, c, radius);
    }
  }
  // Text with its baseline at y, starting at x; returns the width drawn (only measured when not `draw`).
  float Text(const std::string& text, float x, float y, int size, Colour c, bool draw = true) {
    auto font = engine::ui::Font::Default();
    // Without a font the chart still gets drawn, only unlabelled.
    if (!font) return 0.0f;
    auto& atlas = font->Atlas(size);
    float pen = x;
    for (char32_t ch : engine::ui::DecodeUtf8(text)) {
      const engine::ui::Glyph& g = atlas.Get(ch);
      if (!draw) {
        pen += g.advance;
        continue;
      }
      const int left = static_cast<int>(std::lround(pen + g.bearing.x));
      // The bearing counts upwards from the baseline while y counts downwards, hence the minus.
      const int top = static_cast<int>(std::lround(y - g.bearing.y));
      for (int gy = 0; gy < g.size.y; ++gy)
        for (int gx = 0; gx < g.size.x; ++gx) {
          const std::size_t i =
              (static_cast<std::size_t>(g.atlasPos.y + gy) * atlas.width() + static_cast<std::size_t>(g.atlasPos.x + gx));
          Blend(left + gx, top + gy, c, static_cast<float>(atlas.pixels()[i]) / 255.0f);
        }
      pen += g.advance;
    }
    return pen - x;
  }
};

struct Series {
  std::string name;
  Colour colour;
  std::function<float(const LevelRow&)> value;
  int scale;  // series of one scale share their top
};

}  // namespace

engine::platform::Picture DrawChart(const BalanceTable& table, int width, int height) {
  Sheet sheet(width, height);
  const auto& rows = table.rows();
  const float left = 70, right = static_cast<float>(width) - 30, top = 70, bottom = static_cast<float>(height) - 60;
  const Colour ink{40, 40, 40}, grid{215, 215, 215};
  const std::vector<Series> series = {
      {"money", {214, 158, 18}, [](const LevelRow& r) { return static_cast<float>(r.money); }, 0},
      {"upgrade price", {150, 90, 170}, [](const LevelRow& r) { return static_cast<float>(r.upgradePrice); }, 0},
      {"damage level", {200, 50, 45}, [](const LevelRow& r) { return static_cast<float>(r.damageLevel); }, 1},
      {"fire-rate level", {40, 110, 200}, [](const LevelRow& r) { return static_cast<float>(r.fireRateLevel); }, 2},
      {"attempts", {60, 160, 70}, [](const LevelRow& r) { return static_cast<float>(r.attempts); }, 3},
  };
  // One top per scale number, 0 to 3; a series with a new number needs a longer array. Money and
  // upgrade price both raise the first.
  float tops[4] = {0, 0, 0, 0};
  for (const Series& s : series)
    for (const LevelRow& r : rows) tops[s.scale] = std::max(tops[s.scale], s.value(r));
  for (int k = 0; k <= 4; ++k) {
    // At the default height the plot spans 480 up to 70, so the 25% line lies at 377.5.
    const float y = bottom - (bottom - top) * static_cast<float>(k) / 4.0f;
    sheet.Line({left, y}, {right, y}, grid, 0.5f);
    sheet.Text(std::to_string(k * 25) + "%", 18, y + 5, 14, ink);
  }
  sheet.Line({left, top}, {left, bottom}, ink, 0.8f);
  sheet.Line({left, bottom}, {right, bottom}, ink, 0.8f);
  // Along the career, one step a level played: past level 43 the saved level stays 45, so the level
  // itself would stack those at one place.
  const int last = std::max(static_cast<int>(rows.size()), 2);
  auto xOf = [&](std::size_t i) {
    return left + (right - left) * static_cast<float>(i) / static_cast<float>(last - 1);
  };
  const int tick = last > 20 ? 5 : 1;
  for (int played = 1; played <= last; ++played) {
    // With 23 levels the marks are 1, 5, 10, 15, 20 and 23: the ends are kept even when they are
    // no multiple of five.
    if (played % tick != 0 && played != 1 && played != last) continue;
    const float x = xOf(static_cast<std::size_t>(played - 1));
    sheet.Line({x, bottom}, {x, bottom + 6}, ink, 0.6f);
    const std::string label = std::to_string(played);
    // Shifting left by 4 pixels per digit roughly centres the number under its tick.
    sheet.Text(label, x - 4.0f * static_cast<float>(label.size()), bottom + 24, 14, ink);
  }
  sheet.Text("levels played", (left + right) / 2 - 48, bottom + 48, 16, ink);
  float keyX = left, keyY = 24;
  for (const Series& s : series) {
    const float top_ = tops[s.scale];
    // A series that is zero throughout lies on the bottom line instead of dividing by zero.
    const float scale = top_ > 0.0f ? 1.0f / top_ : 0.0f;
    // Written as i + 1 < size because size is unsigned: size - 1 would wrap around for an empty
    // table.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
      sheet.Line({xOf(i), bottom - (bottom - top) * s.value(rows[i]) * scale},
                 {xOf(i + 1), bottom - (bottom - top) * s.value(rows[i + 1]) * scale}, s.colour, 1.2f);
    // A single row makes no segment, so it is shown as a dot.
    if (rows.size() == 1) sheet.Dot(xOf(0), bottom - (bottom - top) * s.value(rows[0]) * scale, s.colour, 3);
    char top_text[32];
    std::snprintf(top_text, sizeof top_text, "%g", top_);
    const std::string key = s.name + " (100% = " + top_text + ")";
    // The key is measured before it is drawn, so an entry too wide for the rest of the line moves
    // down whole.
    if (keyX + 28 + sheet.Text(key, 0, 0, 13, ink, false) > right) keyX = left, keyY += 20;  // on a line of its own
    sheet.Line({keyX, keyY - 6}, {keyX + 22, keyY - 6}, s.colour, 2.0f);
    keyX += 30 + sheet.Text(key, keyX + 28, keyY, 13, ink) + 12;
  }
  // A member is not moved out by a plain return, so the move spares a copy of the pixels.
  return std::move(sheet.picture);
}

}  // namespace bot
