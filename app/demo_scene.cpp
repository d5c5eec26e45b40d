/*
 * Builds a small walking demo out of the engine's own parts. RegisterDemoScene stores a builder
 * under the name "Demo"; when it runs, it makes the camera, light, track and caption, then the
 * dispatchers and three walkers. The walkers are tied to the rest through two lists: the awake
 * list filled here, and the update list each one joins in MyAwake and leaves at the end of its
 * walk.
 */
#include "app/demo_scene.h"

#include "engine/core/log.h"
#include "engine/core/str.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/frame/awake_start_managers.h"
#include "game/frame/update_managers.h"

namespace {

using engine::render::Material;

// Walks forward at a fixed speed and leaves the scene at the end of the strip.
class Walker : public engine::Component, public IAwakable, public IUpdatable {
 public:
  explicit Walker(float speed) : speed_(speed) {}
  void MyAwake() override { UpdateManager::Instance->Add(this); }
  void MyUpdate() override {
    auto& t = transform();
    t.SetPosition(t.position() + glm::vec3(0, 0, speed_ * time().deltaTime()));
    // Walkers start at z = 0, so at speeds 2, 4 and 6 they pass this mark after about 5, 2.5 and
    // 1.7 seconds.
    if (t.position().z > 10.0f) {
      engine::Log::Info(engine::Str(gameObject().name(), " reached z=10 at t=", time().time, " s"));
      // Leave the update list first: it was given a raw pointer to this component, which must not
      // stay there once the object is destroyed.
      UpdateManager::Instance->Remove(this);
      engine::Destroy(&gameObject());
    }
  }

 private:
  float speed_;
};

// Makes a new material on every call, so each box keeps its own colour although all ask for the
// same cube mesh. The returned object lets the caller add further components.
engine::GameObject& Box(engine::Scene& scene, const std::string& name, glm::vec3 pos, glm::vec3 size, glm::vec4 color) {
  auto& g = scene.CreateObject(name);
  g.transform().SetPosition(pos);
  g.transform().SetLocalScale(size);
  auto& r = g.AddComponent<engine::render::MeshRenderer>();
  r.SetMesh(engine::render::meshes::Cube());
  r.SetSharedMaterial(std::make_shared<Material>(name, color));
  return g;
}

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
  engine.RegisterScene("Demo", [](engine::Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 9, -9});
    cam.transform().SetEulerAngles({35, 0, 0});
    cam.AddComponent<engine::render::Camera>().backgroundColor = {0.53f, 0.78f, 0.95f, 1};
    auto& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::render::Light>();
    Box(scene, "Track", {0, -0.25f, 6}, {7.6f, 0.5f, 24}, {0.45f, 0.75f, 0.35f, 1});

    auto& canvasObj = scene.CreateObject("Canvas");
    canvasObj.AddComponent<engine::ui::RectTransform>();
    canvasObj.AddComponent<engine::ui::Canvas>();
    canvasObj.AddComponent<engine::ui::CanvasScaler>();
    auto& caption = canvasObj.CreateChild("Caption");
    auto& rt = caption.AddComponent<engine::ui::RectTransform>();
    // The anchors span the full width at the top edge, so the -80 below is a width relative to the
    // canvas, not an absolute one.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({-80, 220});
    rt.SetAnchoredPosition({0, -120});
    auto& text = caption.AddComponent<engine::ui::Text>();
    text.text = "Timber Dash\n<color=#FFD24A>engine demo</color>";
    text.fontSize = 84;
    text.alignment = engine::ui::TextAnchor::UpperCenter;
    text.color = {1, 1, 1, 1};

    auto& dispatchers = scene.CreateObject("Dispatchers");
    dispatchers.AddComponent<UpdateManager>();
    auto& awake = scene.CreateObject("AwakeManager").AddComponent<AwakeManager>();
    // Dispatchers goes in ahead of the walkers, because their MyAwake uses
    // UpdateManager::Instance.
    awake.objs.emplace_back(&dispatchers);
    const glm::vec4 colors[] = {{0.9f, 0.35f, 0.2f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.5f, 0.95f, 1}};
    for (int i = 1; i <= 3; ++i) {
      // For i = 1, 2, 3 the x positions are -2.5, 0 and 2.5; the colour index is i - 1 because the
      // names count from 1.
      auto& w = Box(scene, engine::Str("Walker", i), {-2.5f + 2.5f * static_cast<float>(i - 1), 0.5f, 0}, {1, 1, 1},
                    colors[i - 1]);
      w.AddComponent<Walker>(2.0f * static_cast<float>(i));
      awake.objs.emplace_back(&w);
    }
  });
}
