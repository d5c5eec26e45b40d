#include "engine/render/batching_renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {
namespace {

glm::mat3 NormalMatrix(const glm::mat4& model) {
  const glm::mat3 m(model);
  // A zero scale would make the inverse blow up; such a mesh is invisible anyway.
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  return glm::transpose(glm::inverse(m));
}

// Materials that draw alike share a batch even when they are separate objects (per-object copies).
auto LookKey(const Material& m) {
  return std::make_tuple(m.mainTexture, m.color.r, m.color.g, m.color.b, m.color.a, m.lit, m.transparent,
                         m.mainTextureOffset.x, m.mainTextureOffset.y, m.mainTextureScale.x, m.mainTextureScale.y);
}

}  // namespace

void BatchingRenderer::BeginFrame(const FrameSetup& setup) {
  if (inFrame_) EndFrame();
  frame_ = setup;
  inFrame_ = true;
  drawCalls_ = triangles_ = 0;
  if (observer_) observer_->OnFrame(frame_);
  OnBeginFrame(frame_);
}

// Drawing without BeginFrame (a test, a tool) starts a frame with the default setup.
void BatchingRenderer::EnsureFrame() {
  if (!inFrame_) BeginFrame(frame_);
}

void BatchingRenderer::DrawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model) {
  EnsureFrame();
  if (mesh.triangleCount() == 0) return;
  if (!pending_.empty()) FlushTriangles();  // keeps triangles submitted earlier beneath this mesh
  const float distance = glm::length(glm::vec3(model[3]) - frame_.cameraPosition);
  auto& list = material.transparent ? transparent_ : opaque_;
  list.push_back({&mesh, &material, model, distance, list.size()});
}

void BatchingRenderer::DrawScreenTriangles(TextureId texture, std::span<const Vertex2D> triangles) {
  AddTriangles(TriangleSpace::Screen, texture, triangles, nullptr);
}

void BatchingRenderer::DrawWorldTriangles(TextureId texture, std::span<const Vertex2D> triangles,
                                          const glm::mat4& model) {
  AddTriangles(TriangleSpace::World, texture, triangles, &model);
}

void BatchingRenderer::AddTriangles(TriangleSpace space, TextureId texture, std::span<const Vertex2D> triangles,
                                    const glm::mat4* model) {
  EnsureFrame();
  const std::size_t count = triangles.size() / 3 * 3;
  if (count == 0) return;
  FlushMeshes();  // the scene's meshes lie under everything submitted as triangles
  if (!pending_.empty() && (space != pendingSpace_ || texture != pendingTexture_)) FlushTriangles();
  pendingSpace_ = space;
  pendingTexture_ = texture;
  const std::size_t start = pending_.size();
  pending_.insert(pending_.end(), triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(count));
  if (model)
    for (std::size_t i = start; i < pending_.size(); ++i)
      pending_[i].position = glm::vec3(*model * glm::vec4(pending_[i].position, 1.0f));
}

void BatchingRenderer::EmitMeshRun(const QueuedMesh* first, const QueuedMesh* last) {
  instances_.clear();
  for (const QueuedMesh* q = first; q != last; ++q) instances_.push_back({q->model, NormalMatrix(q->model)});
  if (observer_) observer_->OnMeshBatch(*first->mesh, *first->material, instances_);
  DrawMeshBatch(*first->mesh, *first->material, instances_);
  ++drawCalls_;
  triangles_ += first->mesh->triangleCount() * static_cast<int>(instances_.size());
}

void BatchingRenderer::FlushMeshes() {
  if (opaque_.empty() && transparent_.empty()) return;
  auto sameBatch = [](const QueuedMesh& a, const QueuedMesh& b) {
    return a.mesh == b.mesh && (a.material == b.material || LookKey(*a.material) == LookKey(*b.material));
  };
  std::sort(opaque_.begin(), opaque_.end(), [](const QueuedMesh& a, const QueuedMesh& b) {
    if (a.material != b.material) {
      const auto ka = LookKey(*a.material), kb = LookKey(*b.material);
      if (ka != kb) return ka < kb;
    }
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    return a.seq < b.seq;
  });
  // Far to near, so blending sees what lies behind; only neighbours of one kind share a call.
  std::sort(transparent_.begin(), transparent_.end(), [](const QueuedMesh& a, const QueuedMesh& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.seq < b.seq;
  });
  for (auto* list : {&opaque_, &transparent_}) {
    const QueuedMesh* data = list->data();
    std::size_t runStart = 0;
    for (std::size_t i = 1; i <= list->size(); ++i)
      if (i == list->size() || !sameBatch(data[i], data[runStart])) {
        EmitMeshRun(data + runStart, data + i);
        runStart = i;
      }
    list->clear();
  }
}

void BatchingRenderer::FlushTriangles() {
  if (pending_.empty()) return;
  if (observer_) observer_->OnTriangleBatch(pendingSpace_, pendingTexture_, pending_);
  DrawTriangleBatch(pendingSpace_, pendingTexture_, pending_);
  ++drawCalls_;
  triangles_ += static_cast<int>(pending_.size() / 3);
  pending_.clear();
}

void BatchingRenderer::EndFrame() {
  if (!inFrame_) return;
  FlushMeshes();
  FlushTriangles();
  OnEndFrame();
  inFrame_ = false;
  lastDrawCalls_ = drawCalls_;
  lastTriangles_ = triangles_;
}

}  // namespace engine::render
