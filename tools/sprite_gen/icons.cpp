/*
 * Paints the icons, the button and panel shapes, the joystick, the progress bar and the hand, one
 * function per picture, each returning a finished Canvas. A picture is a stack of Fill calls, so
 * call order is depth order: shadows and dark lips go down first, then faces, then highlights.
 * Much of the relief comes from painting nearly the same shape twice, a few pixels apart.
 * Coordinates are pixels with y running down. The helpers at the top build geometry or the shared
 * sound-button face and keep no state between calls.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "tools/sprite_gen/sprites.h"

namespace spritegen {
namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kShade{0, 0, 0, 0.22f};

// Alternates the two radii over points * 2 vertices, starting a quarter turn back from +x, which
// is straight up because y runs down. With 5 points the 10 vertices sit 36 degrees apart, tips on
// even i.
std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner, int points) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points) - glm::half_pi<float>();
    const float r = i % 2 ? inner : outer;
    v.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  return v;
}

// The face of a square button: a darker lip under a lighter top, as the screen's buttons are drawn.
void ButtonFace(Canvas& c, glm::vec4 top, glm::vec4 lip) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  const float r = w * 0.22f;
  // On a 160-pixel face the lip covers rows 10 to 156 and the top rows 6 to 150, so 6 rows of lip
  // show underneath.
  c.Fill(RoundBox({w / 2, h / 2 + 3}, {w / 2 - 4, h / 2 - 7}, r), lip);
  c.Fill(RoundBox({w / 2, h / 2 - 2}, {w / 2 - 4, h / 2 - 8}, r), Vertical(top, glm::mix(top, lip, 0.35f), 4, h - 8));
}

Shape Speaker(glm::vec2 c, float s) {
  return Polygon({{c.x - 0.42f * s, c.y - 0.16f * s},
                  {c.x - 0.18f * s, c.y - 0.16f * s},
                  {c.x + 0.08f * s, c.y - 0.40f * s},
                  {c.x + 0.08f * s, c.y + 0.40f * s},
                  {c.x - 0.18f * s, c.y + 0.16f * s},
                  {c.x - 0.42f * s, c.y + 0.16f * s}});
}

// An arc of the circle about `c` between two angles (radians, 0 along +x, y down).
Shape Arc(glm::vec2 c, float radius, float width, float from, float to) {
  const Shape ring = Outline(Circle(c, radius), width);
  return [=](glm::vec2 p) {
    // atan2 answers within -pi to pi, so angles before `from` are raised by full turns and one
    // test against `to` is enough. Angles are never lowered, so `from` should not lie below -pi.
    // For -2.6 to -1.7, an angle of -3 becomes 3.28 and falls outside the sweep.
    float a = std::atan2(p.y - c.y, p.x - c.x);
    while (a < from) a += glm::two_pi<float>();
    if (a <= to) return ring(p);
    // Outside the sweep the nearest part is an end of the centre line, which gives the arc round
    // caps.
    const glm::vec2 e0 = c + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 e1 = c + radius * glm::vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
  };
}

Canvas SoundFace(bool on) {
  Canvas c(160, 160);
  ButtonFace(c, Rgb(0x4FB3F6), Rgb(0x2A78C2));
  const glm::vec2 m{72, 76};
  c.Fill(Speaker({m.x + 2, m.y + 3}, 80), kShade);
  c.Fill(Speaker(m, 80), kWhite);
  if (on) {
    for (float r : {22.0f, 38.0f}) c.Fill(Arc({m.x + 8, m.y}, r, 7, -0.8f, 0.8f), kWhite);
  } else {
    const glm::vec2 x{m.x + 34, m.y};
    c.Fill(Segment(x - glm::vec2(13), x + glm::vec2(13), 5), Rgb(0xFF5A4E));
    c.Fill(Segment(x + glm::vec2(-13, 13), x + glm::vec2(13, -13), 5), Rgb(0xFF5A4E));
  }
  return c;
}

}  // namespace

Canvas Money() {
  Canvas c(128, 128);
  const glm::vec2 m{64, 64};
  c.Fill(Circle(m + glm::vec2(0, 4), 58), Rgb(0xB8770E));
  c.Fill(Circle(m, 58), Rgb(0xE39B12));
  // The highlight sits up and left of the coin's middle. The far rim is about 68 pixels from it,
  // so a radius of 70 lets the gradient run almost to its end.
  c.Fill(Circle(m, 48), Radial(Rgb(0xFFE88A), Rgb(0xFFC42E), m - glm::vec2(14), 70));
  c.Fill(Outline(Circle(m, 48), 3), Rgb(0xD98C0C));
  c.Fill(Polygon(Star(m + glm::vec2(0, 3), 30, 13, 5)), Rgb(0xD98C0C));
  c.Fill(Polygon(Star(m, 30, 13, 5)), Rgb(0xFFF4C2));
  c.Fill(Arc(m, 40, 5, -2.6f, -1.7f), glm::vec4(1, 1, 1, 0.7f));
  return c;
}

Canvas Wood() {
  Canvas c(128, 128);
  // Three logs seen from their ends: two below, one on top.
  const glm::vec2 ends[] = {{40, 86}, {88, 86}, {64, 46}};
  // Neighbouring logs overlap by a few pixels, so the top log comes last in `ends` to lie over the
  // two below.
  for (glm::vec2 e : ends) {
    c.Fill(Circle(e + glm::vec2(0, 3), 25), Rgb(0x5A3416));
    c.Fill(Circle(e, 25), Rgb(0x8B5426));
    c.Fill(Circle(e, 19), Radial(Rgb(0xF3D39A), Rgb(0xDDAE68), e, 19));
    c.Fill(Outline(Circle(e, 12), 2.5f), Rgb(0xC28A4A));
    c.Fill(Outline(Circle(e, 5.5f), 2.5f), Rgb(0xC28A4A));
  }
  return c;
}

Canvas Hit() {
  Canvas c(128, 128);
  // An impact burst: the hits a target still takes.
  const glm::vec2 m{64, 64};
  // The lowest tip lands on row 128 (64 + 4 + 60), the very edge of the canvas; a larger burst
  // would be cut off.
  c.Fill(Polygon(Star(m + glm::vec2(0, 4), 60, 30, 8)), Rgb(0x9C2A12));
  c.Fill(Polygon(Star(m, 60, 30, 8)), Radial(Rgb(0xFF8A3D), Rgb(0xE8421C), m, 60));
  c.Fill(Polygon(Star(m, 36, 18, 8)), Rgb(0xFFD24A));
  c.Fill(Circle(m, 12), Rgb(0xFFF6D8));
  return c;
}

Canvas Ad() {
  Canvas c(128, 128);
  c.Fill(RoundBox({64, 68}, {56, 46}, 18), Rgb(0x6B2FB3));
  c.Fill(RoundBox({64, 64}, {56, 46}, 18), Vertical(Rgb(0xB56BFF), Rgb(0x8A3FE0), 18, 110));
  // The corners average to about (63, 64), so the triangle looks centred although its box is
  // shifted right.
  c.Fill(Polygon({{50, 40}, {50, 88}, {90, 64}}), kWhite);
  return c;
}

Canvas SoundOn() { return SoundFace(true); }
Canvas SoundOff() { return SoundFace(false); }

Canvas Button() {
  // Wide, like the screen's buttons, so the corners stay round when stretched.
  Canvas c(360, 110);
  c.Fill(RoundBox({180, 58}, {176, 50}, 30), Rgb(0xB4B4B4));
  c.Fill(RoundBox({180, 52}, {176, 48}, 30), Vertical(kWhite, Rgb(0xE6E6E6), 6, 100));
  c.Fill(RoundBox({180, 26}, {150, 10}, 10), glm::vec4(1, 1, 1, 0.35f));
  return c;
}

Canvas Panel() {
  Canvas c(240, 180);
  c.Fill(RoundBox({120, 90}, {116, 86}, 26), kWhite);
  return c;
}

Canvas JoystickBase() {
  Canvas c(256, 256);
  c.Fill(Circle({128, 128}, 120), glm::vec4(1, 1, 1, 0.35f));
  c.Fill(Outline(Circle({128, 128}, 116), 8), kWhite);
  for (int i = 0; i < 4; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i);
    const glm::vec2 d{std::cos(a), std::sin(a)}, s{-d.y, d.x};
    // `d` points outward and `s` across it. For i = 0 the tip is (228, 128) and the base corners
    // are (212, 142) and (212, 114).
    const glm::vec2 tip = glm::vec2(128) + d * 100.0f;
    c.Fill(Polygon({tip, tip - d * 16.0f + s * 14.0f, tip - d * 16.0f - s * 14.0f}), glm::vec4(1, 1, 1, 0.9f));
  }
  return c;
}

Canvas JoystickKnob() {
  Canvas c(128, 128);
  c.Fill(Circle({64, 68}, 58), glm::vec4(0, 0, 0, 0.25f));
  c.Fill(Circle({64, 64}, 58), Radial(kWhite, Rgb(0xD9D9D9), {50, 48}, 80));
  return c;
}

Canvas ProgressBack() {
  Canvas c(480, 48);
  c.Fill(RoundBox({240, 24}, {238, 22}, 22), kWhite);
  return c;
}

Canvas ProgressFill() {
  Canvas c(480, 48);
  // The fill is inset 2 pixels at the sides and 3 above and below compared with ProgressBack; its
  // radius equals its half height, so the ends are half circles.
  c.Fill(RoundBox({240, 24}, {236, 19}, 19), Vertical(kWhite, Rgb(0xC4C4C4), 10, 44));
  return c;
}

Canvas Hand() {
  // A pointing hand seen from its back, index finger up: white with a dark rim so it reads over the
  // bright track and the island alike; the fingertip is the top middle of the picture.
  Canvas c(160, 200);
  const Shape finger = Segment({72, 26}, {72, 110}, 17);
  const Shape knuckles = Union(Union(Segment({98, 96}, {98, 122}, 15), Segment({120, 104}, {120, 128}, 14)),
                               Segment({138, 114}, {138, 134}, 12));
  const Shape palm = RoundBox({100, 140}, {44, 40}, 22);
  const Shape thumb = Segment({60, 150}, {30, 112}, 15);
  const Shape cuff = RoundBox({104, 184}, {34, 12}, 6);
  // One joined shape gives a single rim around the silhouette instead of dark lines between the
  // fingers.
  const Shape hand = Union(Union(Union(finger, knuckles), Union(palm, thumb)), cuff);
  // Taking 6 from the distance grows the hand by 6 pixels, and shifting the sample point by (3, 5)
  // moves the shadow right and down.
  c.Fill([hand](glm::vec2 p) { return hand(p - glm::vec2(3, 5)) - 6.0f; }, glm::vec4(0, 0, 0, 0.25f));
  c.Fill([hand](glm::vec2 p) { return hand(p) - 6.0f; }, Rgb(0x23303F));
  c.Fill(hand, Vertical(kWhite, Rgb(0xE4E9EF), 10, 190));
  c.Fill(RoundBox({104, 184}, {34, 12}, 6), Rgb(0x4FB3F6));
  return c;
}

}  // namespace spritegen
