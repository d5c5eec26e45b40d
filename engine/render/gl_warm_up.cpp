#include <algorithm>
#include <glm/glm.hpp>
#include <span>
#include <string_view>

#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/window.h"

namespace engine::render {
namespace {

// Out of the range CreateTexture hands out, and gone again before anything else runs.
constexpr TextureId kWarmIds = 0xFFFFFF00u;
// W: none (untextured runs, which take no unit); R: as CreateTexture makes them; C: clamped, as
// atlases are; A: a one-channel glyph page. Their ids: kWarmIds + the kind's place here.
constexpr const char kKinds[] = "RCA";

// The calls the main menu's first frame makes (counted call by call), slot by slot: a driver
// may build a shader anew for each blend, depth and sampler combination. Any other combination
// is built when first drawn.
constexpr const char* kFirstFrameMeshes[] = {"W", "W transparent"};
constexpr const char* kFirstFrameScreen[] = {"CAW"};
constexpr const char* kFirstFrameWorld[] = {"CA"};

TextureId WarmTexture(char kind) {
  for (std::size_t i = 0; kKinds[i]; ++i)
    if (kKinds[i] == kind) return kWarmIds + static_cast<TextureId>(i);
  return 0;
}

}  // namespace

// Drawing each combination the first frame uses once here keeps the driver's building of shaders
// off the first frame, while the scene builds on another thread.
void GlRenderer::Precompile() {
  struct Sampler {
    GLint internal, format, filter, wrap;
    TextureFormat kind;
  };
  // Besides the plain white one: textures as CreateTexture makes them, clamped as atlases are, and
  // the one-channel glyph pages.
  const Sampler samplers[] = {{GL_RGBA8, GL_RGBA, GL_LINEAR, GL_REPEAT, TextureFormat::Rgba8},
                              {GL_RGBA8, GL_RGBA, GL_LINEAR, GL_CLAMP_TO_EDGE, TextureFormat::Rgba8},
                              {GL_R8, GL_RED, GL_LINEAR, GL_REPEAT, TextureFormat::Alpha8}};
  const std::uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  TextureId id = kWarmIds;
  for (const Sampler& s : samplers) {
    Texture t{0, {2, 2}, s.kind};
    gl_.GenTextures(1, &t.name);
    gl_.BindTexture(GL_TEXTURE_2D, t.name);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, s.internal, 2, 2, 0, s.format, GL_UNSIGNED_BYTE, pixels);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, s.wrap);
    textures_[id++] = t;
  }

  const Mesh triangle("warm-up", {{{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {1, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 1}}},
                      {0, 1, 2});
  const MeshInstance instance{glm::mat4(1.0f), glm::mat3(1.0f), glm::vec4(1.0f)};
  const Vertex2D corners[3] = {{{0, 0, 0}, {0, 0}, glm::vec4(1)}, {{1, 0, 0}, {1, 0}, glm::vec4(1)},
                               {{0, 1, 0}, {0, 1}, glm::vec4(1)}};
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.Viewport(0, 0, targetSize_.x, targetSize_.y);
  viewProj_ = glm::mat4(1.0f);
  for (const char* mesh : kFirstFrameMeshes) {
    Material m("warm-up");
    m.mainTexture = WarmTexture(mesh[0]);
    m.transparent = std::string_view(mesh).find("transparent") != std::string_view::npos;
    DrawMeshBatch(triangle, m, {&instance, 1});
  }
  const TextureRun run{0, 0};
  for (TriangleSpace space : {TriangleSpace::Screen, TriangleSpace::World})
    for (const char* call : space == TriangleSpace::Screen ? std::span(kFirstFrameScreen) : std::span(kFirstFrameWorld)) {
      TextureId slots[kBatchTextures] = {};
      const std::size_t n = std::string_view(call).size();
      for (std::size_t i = 0; i < n && i < kBatchTextures; ++i) slots[i] = WarmTexture(call[i]);
      DrawTriangleBatch({space, {slots, std::min(n, kBatchTextures)}, {&run, 1}, corners});
    }
  // Present's copy to the window has a shader of its own in some drivers.
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl_.BlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.Finish();

  for (TextureId t = kWarmIds; t < id; ++t) {
    gl_.DeleteTextures(1, &textures_[t].name);
    textures_.erase(t);
  }
  if (auto it = meshes_.find(triangle.id()); it != meshes_.end()) {
    gl_.DeleteVertexArrays(1, &it->second.vao);
    gl_.DeleteBuffers(1, &it->second.vbo);
    gl_.DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
  }
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::render
