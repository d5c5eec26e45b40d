// Frame time of a phone-sized scene through the engine's renderer, against the least a
// program could do: the same triangles, already in clip space, in one draw call.
// Run under a display (xvfb-run -a). Prints `name: value` lines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

using namespace engine::render;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kWarmup = 20, kFrames = 120;
constexpr int kUiCell = 27;  // 20 × 36 widgets fill the screen

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Scene {
  struct Item {
    MeshPtr mesh;
    MaterialPtr material;
    glm::mat4 model;
  };
  std::vector<Item> meshes;
  std::vector<glm::mat4> labels;          // 40 world quads
  std::vector<std::vector<Vertex2D>> ui;  // one widget each
  TextureId atlas = 0;
};

Scene BuildScene(Renderer& r) {
  Scene s;
  std::vector<std::uint8_t> px(64 * 64 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = static_cast<std::uint8_t>((i / 4) % 7 == 0 ? 0 : 255);
  }
  s.atlas = r.CreateTexture(64, 64, px.data());
  const MeshPtr shapes[] = {meshes::Cube(), meshes::Cylinder(), meshes::Sphere()};
  std::vector<MaterialPtr> mats;
  for (int i = 0; i < 6; ++i)
    mats.push_back(std::make_shared<Material>("M" + std::to_string(i), glm::vec4(0.3f + 0.1f * i, 0.6f, 0.4f, 1)));
  for (int i = 0; i < 300; ++i) {
    const float x = static_cast<float>(i % 15) - 7.0f, z = static_cast<float>(i / 15) * 1.5f;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.5f, z));
    m = glm::rotate(m, 0.3f * i, glm::vec3(0, 1, 0));
    m = glm::scale(m, glm::vec3(0.6f));
    s.meshes.push_back({shapes[i % 3], mats[i % 6], m});
  }
  for (int i = 0; i < 40; ++i)
    s.labels.push_back(
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3((i % 8) * 2.0f - 7.0f, 2.0f, (i / 8) * 6.0f)),
                   glm::vec3(1.5f, 0.5f, 1)));
  for (int y = 0; y < kHeight; y += kUiCell)
    for (int x = 0; x < kWidth; x += kUiCell) {
      const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
      const float x1 = x0 + kUiCell, y1 = y0 + kUiCell;
      const glm::vec4 c(1, 1, 1, 0.25f);
      const Vertex2D a{{x0, y0, 0}, {0, 1}, c}, b{{x1, y0, 0}, {1, 1}, c}, d{{x1, y1, 0}, {1, 0}, c},
          e{{x0, y1, 0}, {0, 0}, c};
      s.ui.push_back({a, b, d, a, d, e});
    }
  return s;
}

std::vector<Vertex2D> LabelQuad() {
  const glm::vec4 c(1, 1, 1, 1);
  const Vertex2D a{{-0.5f, -0.5f, 0}, {0, 1}, c}, b{{0.5f, -0.5f, 0}, {1, 1}, c}, d{{0.5f, 0.5f, 0}, {1, 0}, c},
      e{{-0.5f, 0.5f, 0}, {0, 0}, c};
  return {a, b, d, a, d, e};
}

class SceneOverlay : public OverlayDrawer {
 public:
  explicit SceneOverlay(const Scene& s) : s_(s), quad_(LabelQuad()) {}
  void DrawOverlay(Renderer& r) override {
    for (const glm::mat4& m : s_.labels) r.DrawWorldTriangles(s_.atlas, quad_, m);
    for (const auto& widget : s_.ui) r.DrawScreenTriangles(s_.atlas, widget);
  }

 private:
  const Scene& s_;
  std::vector<Vertex2D> quad_;
};

void PlaceCamera(engine::GameObject& go) {
  go.SetTag(Camera::kMainCameraTag);
  go.transform().SetPosition({0, 12, -14});
  go.transform().SetEulerAngles({35, 0, 0});
}

// Every triangle of the scene in clip space with its lit colour baked in.
struct ClipVertex {
  glm::vec4 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct Flat {
  std::vector<ClipVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Indexed like the meshes themselves, so the baseline shades no vertex twice either.
Flat Flatten(const Scene& s, const glm::mat4& viewProj, const FrameSetup& f) {
  Flat out;
  auto base = [&] { return static_cast<std::uint32_t>(out.vertices.size()); };
  for (const auto& item : s.meshes) {
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(item.model)));
    const std::uint32_t first = base();
    for (const MeshVertex& v : item.mesh->vertices()) {
      const float d = std::max(glm::dot(glm::normalize(nm * v.normal), -f.lightDirection), 0.0f);
      const glm::vec3 lit = glm::vec3(item.material->color) * (f.ambient + f.lightColor * d);
      out.vertices.push_back({viewProj * item.model * glm::vec4(v.position, 1), {0.5f, 0.5f}, glm::vec4(lit, 1)});
    }
    for (std::uint32_t i : item.mesh->indices()) out.indices.push_back(first + i);
  }
  const auto quad = LabelQuad();
  auto addTriangles = [&](const std::vector<ClipVertex>& tri) {
    for (const ClipVertex& v : tri) {
      out.indices.push_back(base());
      out.vertices.push_back(v);
    }
  };
  for (const glm::mat4& m : s.labels) {
    std::vector<ClipVertex> t;
    for (const Vertex2D& v : quad) t.push_back({viewProj * m * glm::vec4(v.position, 1), v.uv, v.color});
    addTriangles(t);
  }
  for (const auto& widget : s.ui) {
    std::vector<ClipVertex> t;
    for (const Vertex2D& v : widget)
      t.push_back({{v.position.x / kWidth * 2 - 1, v.position.y / kHeight * 2 - 1, -1, 1}, v.uv, v.color});
    addTriangles(t);
  }
  return out;
}

const char* kVs = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { gl_Position = aPos; vUv = aUv; vColor = aColor; }
)";
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace

int main() {
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  auto window = Window::Open(options);
  if (!window || !window->hasGl()) {
    std::printf("skipped: no display with OpenGL 3.3 core (run under xvfb-run -a)\n");
    return 0;
  }
  engine::Engine engine;
  engine.AddSystem<WindowSystem>(window);
  auto backend = GlRenderer::Create(window);
  if (!backend) return 1;
  GlRenderer* gl = backend.get();
  auto& rs = engine.AddSystem<RenderSystem>(std::move(backend));
  const Scene scene = BuildScene(*gl);
  for (const auto& item : scene.meshes) {
    auto& go = engine.CreateObject("Mesh");
    go.transform().SetPosition(glm::vec3(item.model[3]));
    go.transform().SetRotation(glm::quat_cast(glm::mat3(item.model) / 0.6f));
    go.transform().SetLocalScale(glm::vec3(0.6f));
    go.AddComponent<MeshRenderer>(item.mesh, item.material);
  }
  auto& camGo = engine.CreateObject("Main Camera");
  PlaceCamera(camGo);
  Camera& cam = camGo.AddComponent<Camera>();
  SceneOverlay overlay(scene);
  rs.AddOverlay(&overlay);

  using Clock = std::chrono::steady_clock;
  std::vector<double> engineMs;
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto t0 = Clock::now();
    engine.Step(1.0f / 60.0f);
    gl->gl().Finish();
    if (i >= kWarmup) engineMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const int drawCalls = gl->drawCalls(), triangles = gl->triangles();
  if (const char* shot = std::getenv("TD_BENCH_SCREENSHOT")) rs.SaveScreenshot(shot);

  // The minimal path: one program, one buffer, one draw call, straight to the window.
  FrameSetup f;
  f.ambient = rs.settings().ambientLight;
  f.lightDirection = glm::normalize(rs.settings().defaultLightDirection);
  f.lightColor = rs.settings().defaultLightColor;
  const glm::mat4 viewProj = cam.projectionMatrix(float(kWidth) / kHeight) * cam.viewMatrix();
  const Flat flat = Flatten(scene, viewProj, f);
  const std::vector<ClipVertex>& verts = flat.vertices;
  const GlApi& api = gl->gl();
  window->MakeCurrent();
  const GLuint program = BuildProgram(api, kVs, kFs, "bench minimal");
  GLuint vao = 0, vbo = 0, ibo = 0, tex = 0;
  api.GenVertexArrays(1, &vao);
  api.GenBuffers(1, &vbo);
  api.GenBuffers(1, &ibo);
  api.BindVertexArray(vao);
  api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  api.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.indices.size() * sizeof(std::uint32_t)),
                 flat.indices.data(), GL_STATIC_DRAW);
  api.BindBuffer(GL_ARRAY_BUFFER, vbo);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ClipVertex)), verts.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = sizeof(ClipVertex);
  api.EnableVertexAttribArray(0);
  api.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ClipVertex, position)));
  api.EnableVertexAttribArray(1);
  api.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ClipVertex, uv)));
  api.EnableVertexAttribArray(2);
  api.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ClipVertex, color)));
  std::vector<std::uint8_t> px(64 * 64 * 4, 255);
  api.GenTextures(1, &tex);
  api.ActiveTexture(GL_TEXTURE0);
  api.BindTexture(GL_TEXTURE_2D, tex);
  api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  std::vector<double> minimalMs;
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto t0 = Clock::now();
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.Viewport(0, 0, kWidth, kHeight);
    api.ClearColor(0.19f, 0.3f, 0.47f, 1);
    api.DepthMask(GL_TRUE);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    api.Enable(GL_DEPTH_TEST);
    api.DepthFunc(GL_LEQUAL);
    api.Enable(GL_BLEND);
    api.Enable(GL_CULL_FACE);  // every triangle here is wound to face the camera
    api.UseProgram(program);
    api.BindVertexArray(vao);
    api.BindTexture(GL_TEXTURE_2D, tex);
    api.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(flat.indices.size()), GL_UNSIGNED_INT, nullptr);
    window->Swap();
    api.Finish();
    if (i >= kWarmup) minimalMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  api.DeleteBuffers(1, &vbo);
  api.DeleteBuffers(1, &ibo);
  api.DeleteVertexArrays(1, &vao);
  api.DeleteTextures(1, &tex);
  api.DeleteProgram(program);

  const double e = Median(engineMs), m = Median(minimalMs);
  std::printf("render_scene: 300 lit meshes, 40 world quads, %d UI widgets at %dx%d\n",
              static_cast<int>(scene.ui.size()), kWidth, kHeight);
  std::printf("engine_draw_calls: %d\n", drawCalls);
  std::printf("engine_triangles: %d\n", triangles);
  std::printf("minimal_triangles: %d\n", static_cast<int>(flat.indices.size() / 3));
  std::printf("engine_frame_ms_median: %.3f\n", e);
  std::printf("minimal_frame_ms_median: %.3f\n", m);
  std::printf("engine_to_minimal_ratio: %.2f\n", m > 0 ? e / m : 0.0);
  return 0;
}
