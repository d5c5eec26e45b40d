#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::render {
class RenderSystem;
}

namespace engine::ui {

enum class RenderMode {
  ScreenSpaceOverlay,  // over the 3D scene, in screen pixels, fitted to the screen
  WorldSpace,          // a flat panel placed in the world by its transform
};

// One graphic in draw order, with what its canvas groups leave it.
struct CanvasEntry {
  Graphic* graphic;
  GroupState groups;
};

// Triangles of one texture, in submission order.
struct DrawBatch {
  TextureRef texture;
  std::vector<render::Vertex2D> vertices;
};
struct DrawList {
  bool worldSpace = false;
  glm::mat4 model{1.0f};  // world-space canvases: the canvas's placement
  std::vector<DrawBatch> batches;
  std::size_t vertexCount() const;
};

// Draws the graphics below it in hierarchy order (parents before children, siblings in order).
// A screen canvas sizes its rectangle to the screen divided by its scale factor, so the world
// positions of its elements are screen pixels. A canvas inside another draws as part of it unless
// `overrideSorting` gives it a sort order of its own.
class Canvas : public Component, public render::OverlayDrawer {
 public:
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher sorts in front; world canvases always draw before screen ones.
  int sortingOrder = 0;
  bool overrideSorting = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RenderMode effectiveRenderMode();
  // Whether this canvas draws and takes pointer events on its own (a root, or sorted by itself).
  bool isSeparate() const { return isRootCanvas() || overrideSorting; }
  int effectiveSortingOrder();
  // Screen pixels per canvas unit (1 for world canvases).
  float scaleFactor();

  // Fits a screen canvas to the current screen and scaler. Cheap when nothing changed.
  void Refresh();
  // Graphics this canvas draws, in draw order (last is on top).
  std::vector<CanvasEntry> CollectGraphics();
  DrawList BuildDrawList();
  // The same into lists kept by the caller, reusing their storage (no allocation once warm).
  void CollectGraphicsInto(std::vector<CanvasEntry>& out);
  void BuildDrawListInto(DrawList& list);

  int overlayOrder() const override;
  float overlayDistance(const glm::vec3& eye) const override;
  void DrawOverlay(render::Renderer& renderer) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Register();
  void Collect(GameObject& object, GroupState state, std::vector<CanvasEntry>& out, bool isStart);
  render::RenderSystem* registeredWith_ = nullptr;
  MeshBuilder scratch_;
  // Kept between frames so that drawing allocates nothing once warm.
  std::vector<CanvasEntry> entries_;
  DrawList frame_;
  std::vector<DrawBatch> spareBatches_;
};

}  // namespace engine::ui
