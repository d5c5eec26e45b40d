#pragma once
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/render/batching_renderer.h"

namespace engine::render {

// The backend of headless runs and tests: no GPU, textures known by size and format (their pixels
// only when a test asks), and a record of the batches of the last finished frame so a test can
// see what a window would have drawn.
class NullRenderer : public BatchingRenderer {
 public:
  struct Batch {
    enum class Kind { Mesh, Screen, World } kind = Kind::Mesh;
    TextureId texture = 0;  // of a triangle batch: its first run's
    struct Run {
      std::size_t firstVertex;
      TextureId texture;
    };
    std::vector<Run> runs;  // triangle batches: which texture each stretch of vertices samples
    int triangles = 0;
    int instances = 0;               // meshes drawn by a mesh batch
    std::string meshName;            // mesh batches
    glm::vec4 color{1.0f};           // the material colour of a mesh batch
    std::span<const Vertex2D> vertices;  // triangle batches, in world or screen space

   private:
    friend class NullRenderer;
    std::size_t firstVertex = 0, vertexCount = 0;  // in the frame's vertex list, which moves while it grows
  };

  explicit NullRenderer(glm::ivec2 size = {540, 960}) : size_(size) {}

  TextureId CreateTexture(int width, int height, const std::uint8_t* pixels,
                          TextureFormat format = TextureFormat::Rgba8) override;
  void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) override;
  void DestroyTexture(TextureId id) override;
  glm::ivec2 TextureSize(TextureId id) const override;
  void SetTextureRepeat(TextureId id, bool repeat) override;
  Image ReadPixels() override;
  glm::ivec2 FramebufferSize() const override { return size_; }
  const char* name() const override { return "null"; }

  bool HasTexture(TextureId id) const { return textures_.count(id) != 0; }
  // For tests that look at what was uploaded: textures made from now on keep a copy of their pixels.
  void KeepPixels(bool keep) { keepPixels_ = keep; }
  // A kept texture's pixels as last given (empty when none are kept or it was made without any).
  const std::vector<std::uint8_t>& TexturePixels(TextureId id) const;
  TextureFormat TextureFormatOf(TextureId id) const;
  std::size_t pixelBytesHeld() const;
  // Pixel bytes handed over by every create and update so far.
  std::size_t pixelBytesUploaded() const { return pixelBytesUploaded_; }
  bool TextureRepeats(TextureId id) const;
  int textureCount() const { return static_cast<int>(textures_.size()); }
  std::span<const Batch> lastFrame() const { return {last_.data(), lastCount_}; }
  int framesFinished() const { return framesFinished_; }

 protected:
  void OnBeginFrame(const FrameSetup& setup) override;
  void OnEndFrame() override;
  void DrawMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) override;
  void DrawTriangleBatch(const TriangleBatchView& batch) override;

 private:
  struct Texture {
    glm::ivec2 size;
    TextureFormat format = TextureFormat::Rgba8;
    bool keep = false;
    std::vector<std::uint8_t> pixels;
    bool repeat = true;
  };
  void Store(Texture& t, const std::uint8_t* pixels);
  glm::ivec2 size_;
  glm::vec4 clear_{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 lastClear_{0.0f, 0.0f, 0.0f, 1.0f};
  std::map<TextureId, Texture> textures_;
  TextureId nextTexture_ = 1;
  bool keepPixels_ = false;
  std::size_t pixelBytesUploaded_ = 0;
  // Kept across frames and overwritten in place, so recording a frame allocates nothing.
  std::vector<Batch> current_, last_;
  std::vector<Vertex2D> currentVertices_, lastVertices_;  // one list a frame: each batch's grows only once
  std::size_t currentCount_ = 0, lastCount_ = 0;
  Batch& NextBatch();
  int framesFinished_ = 0;
};

// Largest texture side either backend accepts.
constexpr int kMaxTextureSize = 8192;
bool ValidTextureSize(int width, int height, const char* backend);
struct TextureRegion {
  int x, y, width, height;
};
// Inside a texture of `size` and not empty; else false and a log line.
bool ValidTextureRegion(glm::ivec2 size, const TextureRegion& region, const char* backend);

}  // namespace engine::render
