#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

using TextureId = std::uint32_t;  // 0: no texture (plain white)

struct Vertex2D {
  glm::vec3 position;  // screen pixels (origin bottom left) or world units
  glm::vec2 uv;
  glm::vec4 color;
};

// A drawing backend: the OpenGL one in a window, a null one headless. The 3D scene is drawn
// by the render system from mesh components; layers above it (the UI) submit triangles.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual glm::ivec2 TextureSize(TextureId id) const = 0;

  // Triangles (three vertices each) over the 3D scene, in submission order, no depth test.
  virtual void DrawScreenTriangles(TextureId texture, std::span<const Vertex2D> triangles) = 0;
  // Triangles placed in the world by `model`, depth-tested with the scene (world-space canvases).
  virtual void DrawWorldTriangles(TextureId texture, std::span<const Vertex2D> triangles, const glm::mat4& model) = 0;

  virtual glm::ivec2 FramebufferSize() const = 0;
  // Draw calls and triangles of the last finished frame.
  virtual int drawCalls() const = 0;
  virtual int triangles() const = 0;
};

// Something drawn after the 3D scene each frame (canvases), in the order of `order`.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual int overlayOrder() const { return 0; }
  virtual void DrawOverlay(Renderer& renderer) = 0;
};

}  // namespace engine::render
