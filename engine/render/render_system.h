#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace engine::render {

class Material;
class Mesh;

// Draws the frame: the 3D scene from the main camera, then every overlay in order.
// Built over a backend: the OpenGL one in a window, the null one headless and in tests.
// In the Animate phase it advances the particle systems.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<Renderer> backend);
  ~RenderSystem() override;

  Renderer& renderer() { return *backend_; }
  // The backend that draws from now on; it must already hold the old one's textures under their ids.
  void ReplaceBackend(std::unique_ptr<Renderer> backend) { backend_ = std::move(backend); }
  RenderSettings& settings() { return settings_; }
  // The mesh renderers drawn, in order; they join it when enabled.
  DrawList& drawList() { return drawList_; }
  void AddOverlay(OverlayDrawer* drawer);
  void RemoveOverlay(OverlayDrawer* drawer);

  void OnAnimate(Engine& engine, float dt) override;
  void OnDraw(Engine& engine) override;

  // The last drawn frame's pixels, and the same as a PNG file (false and a log line on failure).
  Image ReadScreen() { return backend_->ReadPixels(); }
  bool SaveScreenshot(const std::string& path);
  int framesDrawn() const { return framesDrawn_; }

 private:
  void DrawMeshes(Engine& engine);
  void DrawScene(Engine& engine, const glm::vec3& cameraPosition, const glm::vec3& cameraRight,
                 const glm::vec3& cameraUp);
  TextureId ParticleTexture();

  std::unique_ptr<Renderer> backend_;
  std::vector<OverlayDrawer*> overlays_;
  struct OverlayKey {
    int order;
    float distance;
    OverlayDrawer* drawer;
    bool DrawsBefore(const OverlayKey& o) const { return order != o.order ? order < o.order : distance > o.distance; }
  };
  void SortOverlays(const glm::vec3& eye);
  void DrawOverlays(const glm::vec3& eye);
  std::vector<OverlayKey> overlayOrder_;
  // Kept between frames so that drawing allocates nothing once warm.
  struct Blended {
    int order;
    float distance;
    class SpriteRenderer* sprite;
    class ParticleSystem* particles;
    std::size_t index;
  };
  std::vector<Blended> blended_;
  DrawList drawList_;
  bool adopted_ = false;  // renderers enabled before this system existed were taken in
  RenderSettings settings_;
  TextureId particleDot_ = 0;
  int framesDrawn_ = 0;
  std::vector<Vertex2D> scratch_;
};

}  // namespace engine::render
