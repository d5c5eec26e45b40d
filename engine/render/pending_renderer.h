#pragma once
#include <vector>

#include "engine/render/renderer.h"

namespace engine::render {

// Stands in while the window and its renderer are still being made: the scene may build and make
// its textures meanwhile. It keeps their pixels, draws nothing, and hands every texture over to the
// renderer that takes its place, under the same ids.
class PendingRenderer : public Renderer {
 public:
  explicit PendingRenderer(glm::ivec2 size) : size_(size) {}

  TextureId CreateTexture(int width, int height, const std::uint8_t* pixels,
                          TextureFormat format = TextureFormat::Rgba8) override;
  void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) override;
  void DestroyTexture(TextureId id) override;
  glm::ivec2 TextureSize(TextureId id) const override;
  void SetTextureRepeat(TextureId id, bool repeat) override;

  void DrawScreenTriangles(TextureId, std::span<const Vertex2D>) override {}
  void DrawWorldTriangles(TextureId, std::span<const Vertex2D>, const glm::mat4&) override {}
  void BeginFrame(const FrameSetup&) override {}
  void DrawMesh(const Mesh&, const Material&, const glm::mat4&) override {}
  void EndFrame() override {}
  Image ReadPixels() override { return {}; }
  glm::ivec2 FramebufferSize() const override { return size_; }
  int drawCalls() const override { return 0; }
  int triangles() const override { return 0; }
  const char* name() const override { return "pending"; }

  // Makes every texture in `to`, which must have made none yet, so that each keeps its id; false,
  // with a log line, when `to` numbers them otherwise.
  bool HandOver(Renderer& to);
  std::size_t textureCount() const { return textures_.size(); }

 private:
  struct Texture {
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::Rgba8;
    std::vector<std::uint8_t> pixels;  // empty: white
    bool repeat = true;
    bool destroyed = false;
  };
  Texture* Find(TextureId id);
  glm::ivec2 size_;
  std::vector<Texture> textures_;  // id - 1
};

}  // namespace engine::render
