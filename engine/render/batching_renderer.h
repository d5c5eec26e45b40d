#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/renderer.h"

namespace engine::render {

// Per-instance data of a mesh batch: where it stands and how its normals turn.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;  // its material's colour: meshes that differ only in colour share a call
};

enum class TriangleSpace { Screen, World };

// Textures one triangle call may sample. A fragment picks its texture by a chain of branches, and
// a software rasteriser runs every branch, so a call binding more would cost more than it saves.
inline constexpr std::size_t kBatchTextures = 8;

// Vertices from `firstVertex` up to the next run's sample the texture in `slot`.
struct TextureRun {
  std::size_t firstVertex;
  std::uint32_t slot;
};

// One triangle draw call: several textures, each vertex run saying which it samples, so that
// interleaved pictures (a plate, its icon, its number) keep their order inside one call.
struct TriangleBatchView {
  TriangleSpace space;
  std::span<const TextureId> textures;  // by slot
  std::span<const TextureRun> runs;     // in vertex order, the first at vertex 0
  std::span<const Vertex2D> vertices;
};

// Sees every batch a frame executes, as the backend gets it (benchmarks rebuild a frame from it).
class BatchObserver {
 public:
  virtual ~BatchObserver() = default;
  virtual void OnFrame(const FrameSetup&) {}
  virtual void OnMeshBatch(const Mesh&, const Material&, std::span<const MeshInstance>) {}
  virtual void OnTriangleBatch(const TriangleBatchView&) {}
};

// The part every backend shares: meshes queued and grouped by material and mesh (one draw
// call per group), consecutive triangles of the same space merged into one draw call of up to
// kBatchTextures textures, world triangles moved into world space on the CPU so separate
// canvases merge too.
// Backends only execute the batches, so the null backend counts exactly what a window draws.
class BatchingRenderer : public Renderer {
 public:
  void DrawScreenTriangles(TextureId texture, std::span<const Vertex2D> triangles) override;
  void DrawWorldTriangles(TextureId texture, std::span<const Vertex2D> triangles, const glm::mat4& model) override;
  void BeginFrame(const FrameSetup& setup) override;
  void DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) override;
  void EndFrame() override;

  int drawCalls() const override { return lastDrawCalls_; }
  int triangles() const override { return lastTriangles_; }
  bool inFrame() const { return inFrame_; }
  // Null to stop; the observer must outlive its frames.
  void SetBatchObserver(BatchObserver* observer) { observer_ = observer; }

 protected:
  virtual void OnBeginFrame(const FrameSetup& setup) = 0;
  virtual void OnEndFrame() = 0;
  virtual void DrawMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) = 0;
  virtual void DrawTriangleBatch(const TriangleBatchView& batch) = 0;
  const FrameSetup& frame() const { return frame_; }

 private:
  struct QueuedMesh {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    float distance;
    std::size_t seq;  // submission order: ties keep it, without a stable sort's buffer
  };
  static bool OpaqueBefore(const QueuedMesh& a, const QueuedMesh& b);
  void EnsureFrame();
  void AddTriangles(TriangleSpace space, TextureId texture, std::span<const Vertex2D> triangles,
                    const glm::mat4* model);
  void FlushMeshes();
  void FlushTriangles();
  void EmitMeshRun(const QueuedMesh* first, const QueuedMesh* last);

  FrameSetup frame_;
  bool inFrame_ = false;
  std::vector<QueuedMesh> opaque_, transparent_;
  bool opaqueSorted_ = true;  // as submitted so far
  std::vector<MeshInstance> instances_;
  // Triangles waiting to be drawn. A submission joins the last batch of its space while that has
  // its texture or room for it, or an earlier one when nothing between covers any of the same
  // screen (so the picture is the same).
  struct ScreenBounds {
    glm::vec2 min{0.0f}, max{0.0f};  // in normalised device coordinates
    // Touching counts, with a margin for the rasteriser's rounding.
    bool Overlaps(const ScreenBounds& o) const {
      constexpr float kMargin = 1e-3f;
      return min.x <= o.max.x + kMargin && o.min.x <= max.x + kMargin && min.y <= o.max.y + kMargin &&
             o.min.y <= max.y + kMargin;
    }
  };
  struct TriangleBatch {
    TriangleSpace space = TriangleSpace::Screen;
    std::array<TextureId, kBatchTextures> textures{};
    std::size_t textureCount = 0;
    std::vector<TextureRun> runs;
    std::vector<Vertex2D> vertices;
    ScreenBounds bounds;
    // The slot of `texture`, taking a free one if need be; none when full.
    std::optional<std::uint32_t> SlotFor(TextureId texture);
    void Reset(TriangleSpace space, TextureId texture, const ScreenBounds& bounds);
  };
  ScreenBounds BoundsOf(TriangleSpace space, std::span<const Vertex2D> vertices) const;
  // The batch the submission joins and the slot of its texture there.
  std::pair<TriangleBatch*, std::uint32_t> BatchFor(TriangleSpace space, TextureId texture, const ScreenBounds& bounds);
  std::vector<TriangleBatch> batches_;  // the first batchCount_ are this frame's; the rest keep storage
  std::size_t batchCount_ = 0;
  int drawCalls_ = 0, triangles_ = 0;
  int lastDrawCalls_ = 0, lastTriangles_ = 0;
  BatchObserver* observer_ = nullptr;
};

}  // namespace engine::render
