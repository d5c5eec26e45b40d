/*
 * Builds small scenes for render tests through the engine's own object and component calls, and
 * supplies overlay drawing and screen-space vertices without a class per test. The camera and mesh
 * helpers create an object in the engine they are given, set its transform, then add the component
 * and return a reference to it. The material and vertex helpers touch no engine, so their results
 * can be made beforehand and passed in.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace test {

// An overlay whose drawing is a lambda.
class LambdaOverlay : public engine::render::OverlayDrawer {
 public:
  LambdaOverlay(int order, std::function<void(engine::render::Renderer&)> draw)
      : order_(order), draw_(std::move(draw)) {}
  int overlayOrder() const override { return order_; }
  void DrawOverlay(engine::render::Renderer& r) override { draw_(r); }

 private:
  int order_;
  std::function<void(engine::render::Renderer&)> draw_;
};

inline engine::render::Camera& AddCamera(engine::Engine& e, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
  engine::GameObject& go = e.CreateObject("Main Camera");
  go.SetTag(engine::render::Camera::kMainCameraTag);
  go.transform().SetPosition(position);
  go.transform().SetEulerAngles(euler);
  return go.AddComponent<engine::render::Camera>();
}

inline engine::render::MaterialPtr Unlit(glm::vec4 color) {
  auto m = std::make_shared<engine::render::Material>("Unlit", color);
  // Lighting is switched off, so a test can reckon with the plain colour it passed.
  m->lit = false;
  return m;
}

inline engine::render::MeshRenderer& AddMesh(engine::Engine& e, engine::render::MeshPtr mesh,
                                             engine::render::MaterialPtr material, glm::vec3 position,
                                             glm::vec3 scale = glm::vec3(1.0f), glm::vec3 euler = glm::vec3(0.0f)) {
  // A null mesh is accepted and names the object "Mesh". The name has to be read here, before the
  // pointer is moved into the component below.
  engine::GameObject& go = e.CreateObject(mesh ? mesh->name() : "Mesh");
  go.transform().SetPosition(position);
  go.transform().SetLocalScale(scale);
  go.transform().SetEulerAngles(euler);
  return go.AddComponent<engine::render::MeshRenderer>(std::move(mesh), std::move(material));
}

// Two screen triangles covering the pixel rectangle [x0, x1] × [y0, y1].
inline std::vector<engine::render::Vertex2D> ScreenRect(float x0, float y0, float x1, float y1, glm::vec4 c,
                                                        float z = 0.0f) {
  using V = engine::render::Vertex2D;
  // Texture v runs against y: corners at y0 get v = 1, those at y1 get v = 0. ScreenRect(0, 0, 10,
  // 20) gives a (0, 0), b (10, 0), d (10, 20) and f (0, 20), split along the diagonal from a to d,
  // which both triangles repeat.
  const V a{{x0, y0, z}, {0, 1}, c}, b{{x1, y0, z}, {1, 1}, c}, d{{x1, y1, z}, {1, 0}, c}, f{{x0, y1, z}, {0, 0}, c};
  return {a, b, d, a, d, f};
}

}  // namespace test
