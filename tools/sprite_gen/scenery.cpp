/*
 * Paints the three landscape pictures on canvases of one size, from back to front: sky, distant
 * shapes, ground, then nearer details. Sky, Below and the closing border all use the one shape
 * from Frame, which keeps the rounded corners aligned. Pine, Cactus and Cloud draw straight onto
 * the canvas without clipping, so their position and size alone decide where they land. The white
 * border goes last, over whatever reaches the edge.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "tools/sprite_gen/sprites.h"

namespace spritegen {
namespace {

constexpr int kW = 300, kH = 180;
constexpr float kCorner = 22.0f;

const Shape& Frame() {
  // Built on the first call and shared afterwards. The 2-pixel inset leaves room for the outer
  // half of the 4-pixel border, which then ends exactly at the canvas edge.
  static const Shape frame = RoundBox({kW / 2.0f, kH / 2.0f}, {kW / 2.0f - 2, kH / 2.0f - 2}, kCorner);
  return frame;
}

// Ground below the curve `height(x)` (rows from the top), inside the frame.
Shape Below(std::function<float(float)> height) {
  // Negative where p.y is greater than the curve, that is, lower in the picture. This is the
  // vertical gap, not the true distance, so it suits gentle curves; a steep one would get a harder
  // edge.
  return Clip([h = std::move(height)](glm::vec2 p) { return h(p.x) - p.y; }, Frame());
}

Canvas Sky(glm::vec4 top, glm::vec4 bottom) {
  Canvas c(kW, kH);
  c.Fill(Frame(), Vertical(top, bottom, 0, kH * 0.7f));
  return c;
}

void Pine(Canvas& c, glm::vec2 foot, float tall, glm::vec4 leaves, glm::vec4 trunk) {
  c.Fill(RoundBox(foot - glm::vec2(0, tall * 0.08f), {tall * 0.05f, tall * 0.1f}, 1), trunk);
  for (int i = 0; i < 3; ++i) {
    // Tiers start at 0.15, 0.40 and 0.65 of `tall` and rise 0.42 each, so they overlap and the tip
    // ends at 1.07 times `tall`.
    const float y = foot.y - tall * (0.15f + 0.25f * static_cast<float>(i));
    const float half = tall * (0.34f - 0.08f * static_cast<float>(i));
    c.Fill(Polygon({{foot.x - half, y}, {foot.x + half, y}, {foot.x, y - tall * 0.42f}}), leaves);
  }
}

void Cactus(Canvas& c, glm::vec2 foot, float tall) {
  const glm::vec4 green = Rgb(0x3E9B4F);
  const float w = tall * 0.11f;
  c.Fill(Segment(foot, foot - glm::vec2(0, tall), w), green);
  c.Fill(Segment(foot - glm::vec2(0, tall * 0.45f), foot - glm::vec2(tall * 0.3f, tall * 0.45f), w * 0.8f), green);
  c.Fill(Segment(foot - glm::vec2(tall * 0.3f, tall * 0.45f), foot - glm::vec2(tall * 0.3f, tall * 0.75f), w * 0.8f),
         green);
  // The negative x inside the subtracted vector puts this arm on the right, higher than the left
  // one.
  c.Fill(Segment(foot - glm::vec2(0, tall * 0.6f), foot - glm::vec2(-tall * 0.26f, tall * 0.6f), w * 0.8f), green);
  c.Fill(Segment(foot - glm::vec2(-tall * 0.26f, tall * 0.6f), foot - glm::vec2(-tall * 0.26f, tall * 0.85f), w * 0.8f),
         green);
}

void Cloud(Canvas& c, glm::vec2 at, float s) {
  const glm::vec4 white{1, 1, 1, 0.9f};
  // Joined before filling because the white is translucent: separate fills would show denser
  // patches where the puffs overlap.
  c.Fill(Union(Union(Circle(at, s), Circle(at + glm::vec2(s, s * 0.3f), s * 0.8f)),
               Union(Circle(at - glm::vec2(s, -s * 0.3f), s * 0.75f), RoundBox(at + glm::vec2(0, s * 0.55f), {s * 1.6f, s * 0.45f}, s * 0.45f))),
         white);
}

}  // namespace

Canvas Desert() {
  Canvas c = Sky(Rgb(0x5FB6F0), Rgb(0xFFE2A8));
  c.Fill(Circle({230, 52}, 26), Rgb(0xFFF1B0));
  c.Fill(Circle({230, 52}, 20), Rgb(0xFFD24A));
  c.Fill(Below([](float x) { return 112 + 12 * std::sin(x * 0.025f + 1.0f); }), Rgb(0xF2B866));
  c.Fill(Below([](float x) { return 134 + 10 * std::sin(x * 0.04f + 2.5f); }), Rgb(0xE79F4B));
  Cactus(c, {70, 150}, 64);
  Cactus(c, {210, 136}, 40);
  c.Fill(Outline(Frame(), 4), Rgb(0xFFFFFF));
  return c;
}

Canvas Snow() {
  Canvas c = Sky(Rgb(0x7CC4F5), Rgb(0xDDF1FF));
  const auto peak = [&](float x0, float top, float half, glm::vec4 rock) {
    c.Fill(Clip(Polygon({{x0 - half, 140}, {x0, top}, {x0 + half, 140}}), Frame()), rock);
    // The cap's outer corners lie on the slopes 35% of the way down. For the first peak that is
    // row 40 + 35 = 75, 31.5 pixels either side; the two lower points make the jagged hem.
    const float cap = 0.35f;
    c.Fill(Polygon({{x0 - half * cap, top + (140 - top) * cap},
                    {x0, top},
                    {x0 + half * cap, top + (140 - top) * cap},
                    {x0 + half * cap * 0.3f, top + (140 - top) * cap * 0.8f},
                    {x0 - half * cap * 0.2f, top + (140 - top) * cap * 1.1f}}),
           Rgb(0xFFFFFF));
  };
  peak(90, 40, 90, Rgb(0x7E93B5));
  peak(210, 56, 80, Rgb(0x6A80A6));
  c.Fill(Below([](float x) { return 136 + 6 * std::sin(x * 0.03f); }), Rgb(0xF4FAFF));
  Pine(c, {40, 160}, 56, Rgb(0x2F7D5B), Rgb(0x6B4526));
  Pine(c, {262, 158}, 46, Rgb(0x2F7D5B), Rgb(0x6B4526));
  for (glm::vec2 f : {glm::vec2{130, 30}, {170, 90}, {60, 70}, {250, 30}, {150, 120}})
    c.Fill(Circle(f, 3.0f), glm::vec4(1, 1, 1, 0.95f));
  c.Fill(Outline(Frame(), 4), Rgb(0xFFFFFF));
  return c;
}

Canvas Forest() {
  Canvas c = Sky(Rgb(0x58B4EE), Rgb(0xC9EEFF));
  Cloud(c, {80, 40}, 14);
  Cloud(c, {220, 30}, 11);
  c.Fill(Below([](float x) { return 118 + 10 * std::sin(x * 0.02f); }), Rgb(0x4FA34A));
  // The remainder varies the heights without randomness: 60, 90, 80, 70, 60, 90, 80.
  for (int i = 0; i < 7; ++i)
    Pine(c, {20.0f + 44.0f * static_cast<float>(i), 126.0f + 6.0f * static_cast<float>(i % 2)},
         60.0f + 10.0f * static_cast<float>((i * 3) % 4), Rgb(0x2E7A36), Rgb(0x6B4526));
  c.Fill(Below([](float) { return 150; }), Rgb(0x6CC04A));
  // Painted after the lawn, in a darker green and with feet at row 176, so these trees stand in
  // front.
  for (int i = 0; i < 4; ++i)
    Pine(c, {45.0f + 72.0f * static_cast<float>(i), 176}, 70, Rgb(0x1F6A2C), Rgb(0x5A3A20));
  c.Fill(Outline(Frame(), 4), Rgb(0xFFFFFF));
  return c;
}

}  // namespace spritegen
