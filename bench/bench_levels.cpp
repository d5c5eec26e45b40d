// Draw calls and triangles per frame of every level's run, counted by the renderer headless (the
// null backend batches exactly as a window does); the busiest level is the one with the most draw
// calls. Prints `name: value unit` lines, the busiest level last as `busiest_level: N`.
// Usage: bench_levels [LAST_LEVEL]   (43 unless told; TD_BENCH_BATCHES=1 lists the last frame's batches,
// TD_BENCH_BATCHES=2 with each mesh batch's colour and instances)
#include <cstdlib>
#include <map>

#include "bench/game_session.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kRunSeconds = 3.0;

std::string Colour(const glm::vec4& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f %.2f)", c.r, c.g, c.b, c.a);
  return buf;
}

struct Counts {
  int drawCalls = 0, triangles = 0;
};

// The most the renderer drew in one frame over the first seconds of the level's run.
Counts Measure(int level) {
  bench::GameSession session({.level = level, .countDraws = true});
  engine::Engine& e = session.engine();
  auto& renderer = session.runtime().render().renderer();
  Counts most;
  double runStart = -1;
  while (e.time.time < 60.0) {
    e.Step(kFrame);
    const bench::Stage stage = bench::CurrentStage();
    if (stage == bench::Stage::Running && runStart < 0) runStart = e.time.time;
    if (runStart < 0) continue;
    if (stage != bench::Stage::Running || e.time.time - runStart > kRunSeconds) break;
    most.drawCalls = std::max(most.drawCalls, renderer.drawCalls());
    most.triangles = std::max(most.triangles, renderer.triangles());
  }
  if (auto* null = dynamic_cast<engine::render::NullRenderer*>(&renderer); null && std::getenv("TD_BENCH_BATCHES")) {
    std::map<std::string, int> kinds;
    for (const auto& b : null->lastFrame())
      ++kinds[b.kind == engine::render::NullRenderer::Batch::Kind::Mesh
                  ? "mesh " + b.meshName + (std::getenv("TD_BENCH_BATCHES")[0] == '2' ? " colour " + Colour(b.color) + " x" + std::to_string(b.instances) : "")
              : b.kind == engine::render::NullRenderer::Batch::Kind::World ? std::string("world triangles")
                                                                           : std::string("screen triangles")];
    for (const auto& [name, n] : kinds) std::printf("  level %d: %d batches of %s\n", level, n, name.c_str());
  }
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  const int last = argc > 1 ? std::atoi(argv[1]) : 43;
  engine::Log::SetEcho(false);
  int busiest = 0, mostTrianglesLevel = 0;
  Counts top, topTriangles;
  for (int level = 1; level <= last; ++level) {
    const Counts c = Measure(level);
    if (c.drawCalls > top.drawCalls) {
      top = c;
      busiest = level;
    }
    if (c.triangles > topTriangles.triangles) {
      topTriangles = c;
      mostTrianglesLevel = level;
    }
  }
  bench::Print("busiest_level_draw_calls", top.drawCalls, "calls");
  bench::Print("busiest_level_triangles", top.triangles, "triangles");
  std::printf("most_triangles_level: %d\n", mostTrianglesLevel);
  bench::Print("most_triangles", topTriangles.triangles, "triangles");
  std::printf("busiest_level: %d\n", busiest);
  return busiest > 0 ? 0 : 1;
}
