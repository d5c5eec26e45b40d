// The game in a 540 x 960 window (run under xvfb-run: Mesa's software renderer) while the bot plays a
// level: frame time of the run, median and 99th percentile, with the draw calls and triangles the
// renderer counted; then one of those frames captured and drawn again by the least a program could
// do, the same triangles already in clip space in one draw call. Prints `name: value unit` lines.
// Usage: bench_render [LEVEL]
#include <time.h>

#include <cstdlib>

#include "bench/game_session.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

using namespace engine::render;

namespace {

// The program measures in three stages that share one window and GL context. First the bot plays
// while wall time, CPU time and renderer counts are collected for each frame of the run. Then a
// FrameCapture observes one further frame, and DrawMinimal draws its flattened triangles
// repeatedly as the baseline for the ratios. The retry is timed last, because it reloads the scene
// the earlier stages rely on.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kWarmSeconds = 1.0;
constexpr int kRunFrames = 600, kMinimalFrames = 200;

// CPU time of every thread of the process, the renderer's included: on a shared machine it drifts
// far less than wall time, which counts the waits for a core too.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2500. Only the
  // difference between two readings is used.
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Both vectors are in milliseconds and filled together, so an index refers to the same frame in
// each.
struct FrameTimes {
  std::vector<double> wall, cpu;
};

// Uploaded to the vertex buffer as it stands. DrawMinimal takes its stride and offsets from this
// struct, so changing a member's type means changing the attribute setup and the shader inputs
// too.
struct ClipVertex {
  glm::vec4 position;
  glm::vec4 color;
};

// One frame's batches turned into clip-space triangles with their lit colours baked in.
class FrameCapture : public BatchObserver {
 public:
  // The size must be in the pixels that screen-space batches use, since it scales them to clip
  // space.
  explicit FrameCapture(glm::ivec2 screen) : screen_(screen) {}
  std::vector<ClipVertex> vertices;

  // Has to come before the frame's batches, which use the matrix and lighting stored here.
  // Clearing the list means it holds one frame only, however many are observed.
  void OnFrame(const FrameSetup& f) override {
    frame_ = f;
    viewProj_ = f.projection * f.view;
    vertices.clear();
  }
  void OnMeshBatch(const Mesh& mesh, const Material& material, std::span<const MeshInstance> instances) override {
    // Indices and instances are both expanded, so the result needs no index buffer: a mesh of 36
    // indices drawn 10 times adds 360 vertices, or 120 triangles.
    for (const MeshInstance& inst : instances)
      for (std::uint32_t i : mesh.indices()) {
        const MeshVertex& v = mesh.vertices()[i];
        glm::vec3 rgb(inst.color);
        if (material.lit) {
          // Diffuse term: the light direction points away from the light, hence the minus sign. A
          // surface facing the light gets 1, one tilted by 60 degrees gets 0.5, and one turned
          // away is clamped to 0 and keeps only the ambient part.
          const float d = std::max(glm::dot(glm::normalize(inst.normalMatrix * v.normal), -frame_.lightDirection), 0.0f);
          rgb *= frame_.ambient + frame_.lightColor * d;
        }
        // The position is left undivided by w, so the GPU still does the clipping and perspective
        // division. Lighting changes the colour but not the alpha.
        vertices.push_back({viewProj_ * inst.model * glm::vec4(v.position, 1), glm::vec4(rgb, inst.color.a)});
      }
  }
  void OnTriangleBatch(const TriangleBatchView& batch) override {
    // World batches use the camera; the others map pixels to the -1 to 1 range. At a width of 540,
    // x = 0 gives -1, 270 gives 0 and 540 gives 1. y = 0 lands on the bottom edge, and z changes
    // sign.
    const glm::mat4 m = batch.space == TriangleSpace::World
                            ? viewProj_
                            : glm::mat4(glm::vec4(2.0f / screen_.x, 0, 0, 0), glm::vec4(0, 2.0f / screen_.y, 0, 0),
                                        glm::vec4(0, 0, -1, 0), glm::vec4(-1, -1, 0, 1));
    for (const Vertex2D& v : batch.vertices) vertices.push_back({m * glm::vec4(v.position, 1), v.color});
  }

 private:
  glm::ivec2 screen_;
  FrameSetup frame_;
  glm::mat4 viewProj_{1.0f};
};

// Positions arrive already in clip space, so the shader passes them through and needs no uniforms.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() { gl_Position = aPos; vColor = aColor; }
)";
const char* kFs = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Frame times (ms) of drawing `vertices` to the window in one call, cleared, depth-tested and blended.
FrameTimes DrawMinimal(const GlApi& api, Window& window, const std::vector<ClipVertex>& vertices) {
  // The context must be current before the program and buffers below are created in it.
  window.MakeCurrent();
  const GLuint program = BuildProgram(api, kVs, kFs, "bench minimal");
  GLuint vao = 0, vbo = 0;
  api.GenVertexArrays(1, &vao);
  api.GenBuffers(1, &vbo);
  api.BindVertexArray(vao);
  api.BindBuffer(GL_ARRAY_BUFFER, vbo);
  api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ClipVertex)), vertices.data(),
                 GL_STATIC_DRAW);
  const GLsizei stride = sizeof(ClipVertex);
  api.EnableVertexAttribArray(0);
  api.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ClipVertex, position)));
  api.EnableVertexAttribArray(1);
  api.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ClipVertex, color)));
  const glm::ivec2 size = window.drawableSize();
  FrameTimes ms;
  // The first 20 frames are drawn but not recorded, which leaves kMinimalFrames samples.
  for (int i = 0; i < kMinimalFrames + 20; ++i) {
    const auto t0 = bench::Clock::now();
    const double cpu0 = ProcessCpuMs();
    api.BindFramebuffer(GL_FRAMEBUFFER, 0);
    api.Viewport(0, 0, size.x, size.y);
    api.ClearColor(0.19f, 0.3f, 0.47f, 1);
    // Depth writes must be on before the clear, because glClear leaves the depth buffer alone
    // while they are masked off.
    api.DepthMask(GL_TRUE);
    api.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    api.Enable(GL_DEPTH_TEST);
    // With LEQUAL, a later triangle at the same depth still draws over an earlier one, so the
    // captured order counts.
    api.DepthFunc(GL_LEQUAL);
    api.Enable(GL_BLEND);
    api.Disable(GL_CULL_FACE);
    api.UseProgram(program);
    api.BindVertexArray(vao);
    api.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    window.Swap();
    // Waits for the GPU to complete the work, so the sample covers the drawing and not just the
    // queuing of commands.
    api.Finish();
    if (i >= 20) ms.wall.push_back(bench::MsSince(t0));
    if (i >= 20) ms.cpu.push_back(ProcessCpuMs() - cpu0);
  }
  api.DeleteBuffers(1, &vbo);
  api.DeleteVertexArrays(1, &vao);
  api.DeleteProgram(program);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 1;
  engine::Log::SetEcho(false);
  bench::GameSession session({.level = level, .headless = false});
  auto* gl = dynamic_cast<GlRenderer*>(&session.runtime().render().renderer());
  auto* windows = session.engine().GetSystem<WindowSystem>();
  // A missing window or GL renderer counts as a skip, not a failure, so the exit code is 0.
  if (!session.runtime().windowed() || !gl || !windows) {
    std::printf("skipped: no display with OpenGL 3.3 core (run under xvfb-run -a)\n");
    return 0;
  }
  engine::Engine& e = session.engine();
  std::vector<double> frameMs, frameCpuMs, drawCalls, triangles;
  double runStart = -1;
  // Ends at 600 kept samples, at the attempt's time limit, or as soon as the run is over, so a
  // short run gives fewer samples.
  while (static_cast<int>(frameMs.size()) < kRunFrames && e.time.time < bot::Autoplayer::ATTEMPT_LIMIT) {
    const bench::Stage stage = bench::CurrentStage();
    if (stage == bench::Stage::Running && runStart < 0) runStart = e.time.time;
    if (runStart >= 0 && stage != bench::Stage::Running) break;
    const auto t0 = bench::Clock::now();
    const double cpu0 = ProcessCpuMs();
    e.Step(kFrame);
    // The same wait as in DrawMinimal, so that both sides of the ratio include finished GPU work.
    gl->gl().Finish();
    // Drops the frames before the run and those of its first second, about 60 at this step.
    if (runStart < 0 || e.time.time - runStart < kWarmSeconds) continue;
    frameMs.push_back(bench::MsSince(t0));
    frameCpuMs.push_back(ProcessCpuMs() - cpu0);
    drawCalls.push_back(gl->drawCalls());
    triangles.push_back(gl->triangles());
  }
  if (frameMs.empty()) {
    std::printf("no run frames on level %d\n", level);
    return 1;
  }
  // Attached only after the timed loop, so the cost of copying vertices stays out of the frame
  // times.
  FrameCapture capture(gl->FramebufferSize());
  gl->SetBatchObserver(&capture);
  e.Step(kFrame);
  // Detached at once, so the retry steps below neither overwrite the captured frame nor pay for
  // capturing.
  gl->SetBatchObserver(nullptr);
  const FrameTimes minimalMs = DrawMinimal(gl->gl(), windows->window(), capture.vertices);
  // Retry: from the press to the menu of the reloaded scene drawn in the window.
  const auto retry = bench::Clock::now();
  GameManager::Instance->RetryButton();
  for (int i = 0; i < 600; ++i) {
    e.Step(kFrame);
    // At least two steps run before the menu counts as reached. If it does not appear, the loop
    // gives up after 600 steps, 10 s of game time.
    if (i > 0 && bench::CurrentStage() == bench::Stage::Menu) break;
  }
  gl->gl().Finish();
  const double retryMs = bench::MsSince(retry);

  // Wall and CPU medians are taken separately, so the two may come from different frames.
  const double engineMs = bench::Percentile(frameMs, 0.5), minimal = bench::Percentile(minimalMs.wall, 0.5);
  const double engineCpu = bench::Percentile(frameCpuMs, 0.5), minimalCpu = bench::Percentile(minimalMs.cpu, 0.5);
  std::printf("window: %dx%d, %s, level %d, %d run frames\n", gl->FramebufferSize().x, gl->FramebufferSize().y,
              gl->versionString().c_str(), level, static_cast<int>(frameMs.size()));
  bench::Print("window_frame_ms_median", engineMs, "ms");
  bench::Print("window_frame_ms_p99", bench::Percentile(frameMs, 0.99), "ms");
  bench::Print("minimal_frame_ms_median", minimal, "ms");
  bench::Print("minimal_frame_ms_p99", bench::Percentile(minimalMs.wall, 0.99), "ms");
  bench::Print("window_to_minimal_ratio", minimal > 0 ? engineMs / minimal : 0.0, "x");
  bench::Print("window_frame_cpu_ms_median", engineCpu, "ms");
  bench::Print("minimal_frame_cpu_ms_median", minimalCpu, "ms");
  bench::Print("window_to_minimal_cpu_ratio", minimalCpu > 0 ? engineCpu / minimalCpu : 0.0, "x");
  // The capture is a plain triangle list, so three vertices make one triangle.
  bench::Print("minimal_triangles", static_cast<double>(capture.vertices.size() / 3), "triangles");
  bench::Print("window_retry_to_menu_ms", retryMs, "ms");
  bench::Print("draw_calls_per_frame_median", bench::Percentile(drawCalls, 0.5), "calls");
  bench::Print("draw_calls_per_frame_max", bench::Percentile(drawCalls, 1.0), "calls");
  bench::Print("triangles_per_frame_median", bench::Percentile(triangles, 0.5), "triangles");
  bench::Print("triangles_per_frame_max", bench::Percentile(triangles, 1.0), "triangles");
  return 0;
}
