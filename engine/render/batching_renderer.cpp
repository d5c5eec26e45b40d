#include "engine/render/batching_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// Materials that draw alike share a batch even when they are separate objects (per-object copies);
// the colour goes with each instance.
auto LookKey(const Material& m) {
  return std::make_tuple(m.mainTexture, m.lit, m.transparent, m.mainTextureOffset.x, m.mainTextureOffset.y,
                         m.mainTextureScale.x, m.mainTextureScale.y);
}

}  // namespace

// By look, then mesh, then submission. The render system submits in this order already, so the
// check on each submission spares the sort.
bool BatchingRenderer::OpaqueBefore(const QueuedMesh& a, const QueuedMesh& b) {
  if (a.material != b.material) {
    const auto ka = LookKey(*a.material), kb = LookKey(*b.material);
    if (ka != kb) return ka < kb;
  }
  if (a.mesh != b.mesh) return a.mesh->id() < b.mesh->id();  // as the draw list: stable from run to run
  return a.seq < b.seq;
}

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
  if (batchCount_ > 0) FlushTriangles();  // keeps triangles submitted earlier beneath this mesh
  const float distance = glm::length(glm::vec3(model[3]) - frame_.cameraPosition);
  auto& list = material.transparent ? transparent_ : opaque_;
  list.push_back({&mesh, &material, model, distance, list.size()});
  if (&list == &opaque_ && list.size() > 1 && OpaqueBefore(list.back(), list[list.size() - 2])) opaqueSorted_ = false;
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
  // Placed first at the end of the last batch's storage to measure it, then moved if it joins another.
  if (batchCount_ == batches_.size()) batches_.emplace_back();
  std::vector<Vertex2D>& scratch = batches_[batchCount_].vertices;
  scratch.assign(triangles.begin(), triangles.begin() + static_cast<std::ptrdiff_t>(count));
  if (model)
    for (Vertex2D& v : scratch) v.position = glm::vec3(*model * glm::vec4(v.position, 1.0f));
  const ScreenBounds bounds = BoundsOf(space, scratch);
  const auto [batch, slot] = BatchFor(space, texture, bounds);
  if (batch == &batches_[batchCount_ - 1] && &batch->vertices == &scratch) return;  // a batch of its own
  if (batch->runs.back().slot != slot) batch->runs.push_back({batch->vertices.size(), slot});
  batch->vertices.insert(batch->vertices.end(), scratch.begin(), scratch.end());
  scratch.clear();
}

BatchingRenderer::ScreenBounds BatchingRenderer::BoundsOf(TriangleSpace space, std::span<const Vertex2D> vertices) const {
  ScreenBounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
  const glm::mat4 viewProj = frame_.projection * frame_.view;
  const glm::vec2 screen(std::max(frame_.size.x, 1), std::max(frame_.size.y, 1));
  for (const Vertex2D& v : vertices) {
    glm::vec2 p;
    if (space == TriangleSpace::World) {
      const glm::vec4 clip = viewProj * glm::vec4(v.position, 1.0f);
      // Behind or at the eye a projection means nothing: such triangles are taken to cover everything.
      if (clip.w <= 1e-4f) return {glm::vec2(std::numeric_limits<float>::lowest()), glm::vec2(std::numeric_limits<float>::max())};
      p = glm::vec2(clip) / clip.w;
    } else {
      p = glm::vec2(v.position) / screen * 2.0f - 1.0f;
    }
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

std::optional<std::uint32_t> BatchingRenderer::TriangleBatch::SlotFor(TextureId texture) {
  for (std::size_t i = 0; i < textureCount; ++i)
    if (textures[i] == texture) return static_cast<std::uint32_t>(i);
  if (textureCount == textures.size()) return std::nullopt;
  textures[textureCount] = texture;
  return static_cast<std::uint32_t>(textureCount++);
}

void BatchingRenderer::TriangleBatch::Reset(TriangleSpace s, TextureId texture, const ScreenBounds& b) {
  space = s;
  textures[0] = texture;
  textureCount = 1;
  runs.clear();
  runs.push_back({0, 0});
  bounds = b;
}

std::pair<BatchingRenderer::TriangleBatch*, std::uint32_t> BatchingRenderer::BatchFor(TriangleSpace space,
                                                                                      TextureId texture,
                                                                                      const ScreenBounds& bounds) {
  constexpr std::size_t kLookBack = 32;
  for (std::size_t k = 0; k < std::min(batchCount_, kLookBack); ++k) {
    TriangleBatch& b = batches_[batchCount_ - 1 - k];
    if (b.space == space)
      if (const std::optional<std::uint32_t> slot = b.SlotFor(texture)) {
        b.bounds = {glm::min(b.bounds.min, bounds.min), glm::max(b.bounds.max, bounds.max)};
        return {&b, *slot};
      }
    if (b.bounds.Overlaps(bounds)) break;  // drawn over it would change the picture
  }
  TriangleBatch& fresh = batches_[batchCount_++];
  fresh.Reset(space, texture, bounds);
  return {&fresh, 0};
}

void BatchingRenderer::EmitMeshRun(const QueuedMesh* first, const QueuedMesh* last) {
  instances_.clear();
  for (const QueuedMesh* q = first; q != last; ++q) instances_.push_back({q->model, NormalMatrix(q->model), q->material->color});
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
  if (!opaqueSorted_) std::sort(opaque_.begin(), opaque_.end(), OpaqueBefore);
  opaqueSorted_ = true;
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
  for (std::size_t i = 0; i < batchCount_; ++i) {
    TriangleBatch& b = batches_[i];
    const TriangleBatchView view{b.space, {b.textures.data(), b.textureCount}, b.runs, b.vertices};
    if (observer_) observer_->OnTriangleBatch(view);
    DrawTriangleBatch(view);
    ++drawCalls_;
    triangles_ += static_cast<int>(b.vertices.size() / 3);
    b.vertices.clear();
  }
  batchCount_ = 0;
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
