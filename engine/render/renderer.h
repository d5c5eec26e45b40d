#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine::render {

class Mesh;
class Material;

// Texture pixels are given top row first; texture coordinate (0, 0) is the top-left pixel and
// (1, 1) the bottom-right one, for screen triangles, world triangles and meshes alike.
using TextureId = std::uint32_t;  // 0: no texture (plain white)

// Rgba8: four bytes a pixel. Alpha8: one byte a pixel, drawn as white with that alpha (glyphs).
enum class TextureFormat { Rgba8, Alpha8 };
inline int BytesPerPixel(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1 : 4; }

struct Vertex2D {
  glm::vec3 position;  // screen pixels (origin bottom left) or world units
  glm::vec2 uv;
  glm::vec4 color;
};

// What the 3D part of a frame is drawn with: the camera and the light.
struct FrameSetup {
  glm::ivec2 size{540, 960};  // the screen the null backend pretends to have; a window uses its own
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
  glm::vec3 lightColor{1.0f};
  glm::vec3 ambient{0.4f};
};

// A drawing backend: the OpenGL one in a window, a null one headless. The 3D scene is drawn
// by the render system from mesh components; layers above it (the UI) submit triangles.
// A frame is BeginFrame, draws, EndFrame, then Present to show it.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // 0 and a log line when the size is not positive or beyond the limit; null pixels give white.
  // The backend keeps no copy of the pixels: they may be freed once this returns.
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* pixels,
                                  TextureFormat format = TextureFormat::Rgba8) = 0;
  // All of the texture, at a new size if need be, in the format it was made with.
  virtual void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) = 0;
  // The `width` x `height` pixels at (x, y), rows packed; a region outside the texture is refused.
  virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  virtual glm::ivec2 TextureSize(TextureId id) const = 0;
  // Textures repeat beyond [0, 1] unless told to clamp at the edges (atlases).
  virtual void SetTextureRepeat(TextureId id, bool repeat) = 0;

  // Triangles (three vertices each) over the 3D scene, in submission order, no depth test.
  virtual void DrawScreenTriangles(TextureId texture, std::span<const Vertex2D> triangles) = 0;
  // Triangles placed in the world by `model`, depth-tested with the scene (world-space canvases).
  virtual void DrawWorldTriangles(TextureId texture, std::span<const Vertex2D> triangles, const glm::mat4& model) = 0;

  virtual void BeginFrame(const FrameSetup& setup) = 0;
  // Queued and drawn batched by material and mesh before the next triangles or at EndFrame;
  // `mesh` and `material` must live until then.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) = 0;
  virtual void EndFrame() = 0;
  // Shows the finished frame in the window (nothing headless).
  virtual void Present() {}
  // The last finished frame's pixels (the null backend has only the clear colour to give).
  virtual Image ReadPixels() = 0;

  virtual glm::ivec2 FramebufferSize() const = 0;
  // Draw calls and triangles of the last finished frame.
  virtual int drawCalls() const = 0;
  virtual int triangles() const = 0;
  virtual const char* name() const = 0;
  // Expires with the renderer: what keeps textures of it can tell whether they may still be freed,
  // and a renderer made where a freed one stood is not taken for it.
  std::weak_ptr<const int> lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

// Something drawn after the 3D scene each frame (canvases), in the order of `order`; of equal
// orders the farther from the eye draws first, so that see-through panels in the world overlap
// as they stand.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual int overlayOrder() const { return 0; }
  virtual float overlayDistance(const glm::vec3& eye) const {
    (void)eye;
    return 0.0f;
  }
  virtual void DrawOverlay(Renderer& renderer) = 0;
};

}  // namespace engine::render
