/*
 * Draws by sampling functions: a Shape gives the signed distance at a point and an Ink the colour
 * there. Fill evaluates both at pixel centres and blends the result over what the canvas already
 * holds, so later fills cover earlier ones. ToPicture then rounds the floats to bytes and gives
 * clear pixels near an edge a usable colour. Shapes and inks capture their inputs by value, so
 * they can outlive the call that made them.
 */
#include "tools/sprite_gen/paint.h"

#include <algorithm>
#include <cmath>

namespace spritegen {

Shape Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape RoundBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
  return [=](glm::vec2 p) {
    // `halfSize` includes the rounding, so `radius` must not exceed the smaller half side. With
    // half size (10, 6) and radius 2, the centre gives q = (-8, -4) and a distance of -4 - 2 = -6.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // Clamping t to the ends makes the caps round. `a` and `b` must differ, or this divides zero
    // by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t)) - halfWidth;
  };
}

Shape Polygon(std::vector<glm::vec2> v) {
  return [v = std::move(v)](glm::vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    // `j` trails `i` and starts at the last vertex, which closes the outline. `d` stays squared
    // until the end to save roots. Level edges fail the crossing test before its division by their
    // height, but repeated neighbouring vertices would break the projection.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const glm::vec2 e = v[j] - v[i];
      const glm::vec2 w = p - v[i];
      const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Even-odd crossing of a ray toward +x.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
  };
}

// Half the band lies on either side of the edge: radius 48 and width 3 cover 46.5 to 49.5.
Shape Outline(Shape shape, float width) {
  return [=](glm::vec2 p) { return std::abs(shape(p)) - width * 0.5f; };
}
Shape Union(Shape a, Shape b) {
  return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape Cut(Shape shape, Shape hole) {
  return [=](glm::vec2 p) { return std::max(shape(p), -hole(p)); };
}
Shape Clip(Shape shape, Shape mask) {
  return [=](glm::vec2 p) { return std::max(shape(p), mask(p)); };
}

Ink Flat(glm::vec4 colour) {
  return [=](glm::vec2) { return colour; };
}
Ink Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  return [=](glm::vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}
Ink Radial(glm::vec4 inner, glm::vec4 outer, glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::mix(inner, outer, std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f)); };
}

glm::vec4 Rgb(int hex, float alpha) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

namespace {
// Clear pixels take the colour of a covered neighbour, so a filtered edge fades to the shape's own
// colour instead of darkening toward black.
void BleedIntoClear(engine::platform::Picture& pic) {
  // Reading from a snapshot limits the spread to one pixel per pass. The second pass may also
  // borrow from clear pixels coloured by the first. Alpha is left at zero.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<std::uint8_t> src = pic.rgba;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        std::uint8_t* d = pic.rgba.data() + (static_cast<std::size_t>(y) * pic.width + x) * 4;
        if (d[3] != 0) continue;
        for (int n = 0; n < 4; ++n) {
          const int nx = x + (n == 0) - (n == 1), ny = y + (n == 2) - (n == 3);
          if (nx < 0 || ny < 0 || nx >= pic.width || ny >= pic.height) continue;
          const std::uint8_t* s = src.data() + (static_cast<std::size_t>(ny) * pic.width + nx) * 4;
          if (s[3] == 0 && pass == 0) continue;
          if (s[3] == 0 && s[0] == 0 && s[1] == 0 && s[2] == 0) continue;
          d[0] = s[0], d[1] = s[1], d[2] = s[2];
          break;
        }
      }
  }
}
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width * height), glm::vec4(0.0f)) {}

void Canvas::Fill(const Shape& shape, const Ink& ink) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      // An edge through the pixel's centre gives half cover; half a pixel further in or out gives
      // full or none.
      const float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      const glm::vec4 src = ink(p);
      const float a = src.a * cover;
      glm::vec4& dst = px_[static_cast<std::size_t>(y * width_ + x)];
      const float outA = a + dst.a * (1.0f - a);
      // Ink with zero alpha on a clear pixel would otherwise divide by zero below.
      if (outA <= 0.0f) continue;
      const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1.0f - a)) / outA;
      dst = glm::vec4(rgb, outA);
    }
}

engine::platform::Picture Canvas::ToPicture() const {
  engine::platform::Picture out;
  out.width = width_;
  out.height = height_;
  out.rgba.resize(px_.size() * 4);
  for (std::size_t i = 0; i < px_.size(); ++i) {
    const glm::vec4 c = glm::clamp(px_[i], 0.0f, 1.0f);
    for (int k = 0; k < 4; ++k) out.rgba[i * 4 + k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
  }
  // Must follow the rounding, since a pixel counts as clear by its byte alpha.
  BleedIntoClear(out);
  return out;
}

}  // namespace spritegen
