#pragma once
#include <memory>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/renderer.h"

namespace engine::render {

// Draws the frame: the 3D scene from the main camera, then every overlay in order.
// Built over a backend: the OpenGL one in a window, the null one headless and in tests.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<Renderer> backend);
  ~RenderSystem() override;

  Renderer& renderer() { return *backend_; }
  void AddOverlay(OverlayDrawer* drawer);
  void RemoveOverlay(OverlayDrawer* drawer);

  void OnDraw(Engine& engine) override;

 private:
  std::unique_ptr<Renderer> backend_;
  std::vector<OverlayDrawer*> overlays_;
};

}  // namespace engine::render
