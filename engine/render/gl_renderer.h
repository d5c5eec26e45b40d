#pragma once
#include <array>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/render/batching_renderer.h"
#include "engine/render/gl_api.h"

namespace engine::render {

class Window;

// The OpenGL 3.3 core backend. A frame is drawn into an offscreen target of the window's
// drawable size, copied to the window by Present; the target outlives the swap, so the last
// frame can be read back (screenshots) whatever the swap did to the window's buffers.
class GlRenderer : public BatchingRenderer {
  static_assert(kBatchTextures == 8, "triangle programs come for none, 1, 2, 4 and 8 textures");
 public:
  // Null, with a log line, when the window's context lacks what is needed.
  static std::unique_ptr<GlRenderer> Create(std::shared_ptr<Window> window);
  ~GlRenderer() override;

  TextureId CreateTexture(int width, int height, const std::uint8_t* pixels,
                          TextureFormat format = TextureFormat::Rgba8) override;
  void UpdateTexture(TextureId id, int width, int height, const std::uint8_t* pixels) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels) override;
  void DestroyTexture(TextureId id) override;
  glm::ivec2 TextureSize(TextureId id) const override;
  void SetTextureRepeat(TextureId id, bool repeat) override;
  void Present() override;
  Image ReadPixels() override;
  glm::ivec2 FramebufferSize() const override;
  const char* name() const override { return "opengl"; }

  const GlApi& gl() const { return gl_; }
  // The driver's own description ("4.5 (Core Profile) Mesa ...").
  std::string versionString() const;

 protected:
  void OnBeginFrame(const FrameSetup& setup) override;
  void OnEndFrame() override;
  void DrawMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) override;
  void DrawTriangleBatch(const TriangleBatchView& batch) override;

 private:
  explicit GlRenderer(std::shared_ptr<Window> window) : window_(std::move(window)) {}
  bool Init();
  void Precompile();
  void EnsureTarget(glm::ivec2 size);
  bool BuildMeshPrograms();
  bool BuildTrianglePrograms();
  // True when the texture holds alpha only (the shaders read it from .r).
  bool BindTexture(TextureId id, GLuint unit);
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t lastFrame = 0;
  };
  GpuMesh& Upload(const Mesh& mesh);
  void EvictUnusedMeshes();

  std::shared_ptr<Window> window_;
  GlApi gl_;
  // Untextured and textured.
  struct MeshProgram {
    GLuint program = 0;
    GLint viewProj = -1, uvTransform = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1, alphaTex = -1;
  };
  std::array<MeshProgram, 2> meshPrograms_{};
  // By the textures a batch binds: none, 1, 2, 4, 8 (fewer fetches where fewer are needed).
  struct TriangleProgram {
    GLuint program = 0;
    GLint matrix = -1, alphaSlots = -1;
  };
  std::array<TriangleProgram, 5> triPrograms_{};
  static constexpr std::size_t ProgramSlots(std::size_t variant) { return variant == 0 ? 0 : std::size_t{1} << (variant - 1); }
  std::vector<std::uint8_t> slots_;  // each vertex's texture slot, kept so a frame allocates nothing
  GLuint triVao_ = 0, triVbo_ = 0, slotVbo_ = 0, instanceVbo_ = 0, white_ = 0;
  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  glm::ivec2 targetSize_{0};
  glm::mat4 viewProj_{1.0f};
  struct Texture {
    GLuint name;
    glm::ivec2 size;
    TextureFormat format;
  };
  void UploadTexture(const Texture& t, const std::uint8_t* pixels);
  std::map<TextureId, Texture> textures_;
  TextureId nextTexture_ = 1;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::uint64_t frameNumber_ = 0;
  bool framePresentable_ = false;
};

}  // namespace engine::render
