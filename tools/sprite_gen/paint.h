#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/platform/image_codec.h"

namespace spritegen {

// Signed distance in pixels: negative inside a shape, positive outside.
using Shape = std::function<float(glm::vec2)>;
// The colour of a shape at a point (flat colours, gradients, stripes).
using Ink = std::function<glm::vec4(glm::vec2)>;

Shape Circle(glm::vec2 centre, float radius);
Shape RoundBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
// A stroke from a to b with round ends.
Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
// A polygon given in either winding; convex or not.
Shape Polygon(std::vector<glm::vec2> points);
// The band of `width` along a shape's edge.
Shape Outline(Shape shape, float width);
Shape Union(Shape a, Shape b);
Shape Cut(Shape shape, Shape hole);
Shape Clip(Shape shape, Shape mask);

Ink Flat(glm::vec4 colour);
// From `top` at row `y0` to `bottom` at row `y1`.
Ink Vertical(glm::vec4 top, glm::vec4 bottom, float y0, float y1);
Ink Radial(glm::vec4 inner, glm::vec4 outer, glm::vec2 centre, float radius);

glm::vec4 Rgb(int hex, float alpha = 1.0f);

// Straight-alpha RGBA in floats; y runs down, as in the saved file.
class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Lays `ink` over the canvas where `shape` covers it, edges smoothed over one pixel.
  void Fill(const Shape& shape, const Ink& ink);
  void Fill(const Shape& shape, glm::vec4 colour) { Fill(shape, Flat(colour)); }
  glm::vec4 At(int x, int y) const { return px_[static_cast<std::size_t>(y * width_ + x)]; }
  engine::platform::Picture ToPicture() const;

 private:
  int width_, height_;
  std::vector<glm::vec4> px_;
};

}  // namespace spritegen
