#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::render {
class RenderSystem;
}

namespace engine::ui {

class CanvasScaler;
class RectTransform;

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

// How much of its geometry a canvas has made again, summed since it was created.
struct GeometryCounts {
  std::uint64_t collections = 0;  // walks of the hierarchy that found its graphics anew
  std::uint64_t meshes = 0;       // graphics whose triangles were made again
  std::uint64_t assemblies = 0;   // times its per-texture batches were put together again
};

// Draws the graphics below it in hierarchy order (parents before children, siblings in order).
// A screen canvas sizes its rectangle to the screen divided by its scale factor, so the world
// positions of its elements are screen pixels. A canvas inside another draws as part of it unless
// `overrideSorting` gives it a sort order of its own.
//
// Geometry is kept between frames: the graphics found stay until a component is made or destroyed
// or the hierarchy under the canvas changes; each graphic's triangles stay until it, its placement
// or its groups change; the batches are put together again only when a graphic's texture or
// triangle count changed. A world canvas that moves changes its model matrix only.
class Canvas : public Component, public render::OverlayDrawer {
 public:
  Canvas();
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
  // Graphics this canvas draws, in draw order (last is on top), found by a fresh walk.
  std::vector<CanvasEntry> CollectGraphics();
  DrawList BuildDrawList();
  // The same into lists kept by the caller, reusing their storage (no allocation once warm).
  void CollectGraphicsInto(std::vector<CanvasEntry>& out);
  void BuildDrawListInto(DrawList& list);
  const GeometryCounts& geometryCounts() const { return counts_; }

  int overlayOrder() const override;
  float overlayDistance(const glm::vec3& eye) const override;
  void DrawOverlay(render::Renderer& renderer) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // An active object under the canvas as last walked, parents before children.
  struct Node {
    GameObject* object = nullptr;
    std::uint32_t parent = 0;
    Canvas* nested = nullptr;  // a canvas on this object that may draw apart
    bool separate = false;     // it did: nothing here or below belongs to this canvas
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 matrix{1.0f};  // to world space (screen canvases) or to the canvas's own (world ones)
    std::uint32_t firstGroup = 0, groupCount = 0, firstEntry = 0, entryCount = 0;
  };
  // A graphic and where its transformed triangles sit in vertices_.
  struct Entry {
    Graphic* graphic = nullptr;
    std::uint32_t node = 0;
    float alpha = 1.0f;
    bool enabled = false;
    bool dirty = true;
    bool carried = false;  // found again by a new collection; `first` is in oldVertices_
    glm::mat4 matrix{0.0f};  // the one its triangles were made with
    Rect rect;               // and the rectangle, checked when a new walk finds the graphic again
    TextureRef texture;
    std::uint32_t first = 0, count = 0;
    std::uint32_t next = 0;                        // its place once the counts changed
    std::uint32_t freshFirst = 0, freshCount = 0;  // its new triangles in fresh_, when dirty
  };
  struct Run {
    TextureRef texture;
    std::uint32_t first, count;
  };

  void Register();
  void Collect(GameObject& object, GroupState state, std::vector<CanvasEntry>& out, bool isStart);

  // The objects above, the canvas above and this canvas's scaler and rectangle, found again only
  // when a component was made or destroyed or an object above was moved.
  bool AncestryCurrent() const;
  void EnsureAncestry() const;
  Canvas* parentCanvas() const;
  GroupState AboveState() const;

  void UpdateGeometry();
  bool FollowPlacement(bool& moved);
  void PlaceTriangles(bool recollected, bool countsChanged);
  void Recollect();
  Entry CarriedEntry(Graphic* graphic, std::uint32_t node);
  void ReassembleVertices();
  void RecollectNode(GameObject& object, std::uint32_t parent, bool isStart);
  bool Walk(bool moved);
  bool WalkNode(GameObject& object, std::uint32_t parent, bool moved, GroupState state, std::uint32_t& cursor);
  // Makes the triangles of dirty graphics into fresh_; true when a triangle count or a texture changed.
  bool RebuildDirty(bool& countsChanged);
  void MoveCleanEntries();
  void AssembleRuns();

  render::RenderSystem* registeredWith_ = nullptr;
  MeshBuilder scratch_;

  mutable std::vector<GameObject*> ancestors_;     // nearest first
  mutable std::vector<CanvasGroup*> aboveGroups_;  // outermost first, as they apply
  mutable Canvas* parentCanvas_ = nullptr;
  mutable CanvasScaler* scaler_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
  mutable std::uint32_t ancestryRevision_ = 0;
  mutable bool ancestryKnown_ = false;
  mutable std::uint32_t ancestryRecords_ = 0;  // grows with every new record

  // Pointers below stay valid while the component revision they were collected at holds.
  std::uint32_t collectedRevision_ = 0;
  std::uint32_t collectedAncestry_ = 0;
  bool collected_ = false;
  std::vector<Node> nodes_;
  std::vector<CanvasGroup*> groups_;
  std::vector<Entry> entries_;
  std::vector<render::Vertex2D> vertices_;  // every drawn triangle, in draw order
  std::vector<render::Vertex2D> fresh_;     // this frame's new triangles of dirty graphics
  std::vector<Run> runs_;
  std::vector<Entry> oldEntries_;
  std::vector<render::Vertex2D> oldVertices_;
  std::size_t carryCursor_ = 0;
  bool worldSpace_ = false;
  float scale_ = 0.0f;
  glm::mat4 base_{0.0f};
  glm::mat4 model_{1.0f};
  GeometryCounts counts_;

  std::vector<DrawBatch> spareBatches_;
};

}  // namespace engine::ui
