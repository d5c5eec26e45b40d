#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/animatable.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;
class GlyphAtlas;
class RectTransform;

// What a graphic is drawn with: a texture of the renderer, or a glyph atlas that makes its own.
struct TextureRef {
  render::TextureId id = 0;
  GlyphAtlas* atlas = nullptr;
  bool operator==(const TextureRef&) const = default;
};

// A triangle corner in the element's own rectangle space.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// Collects the triangles of one element.
class MeshBuilder {
 public:
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
  }
  // `uvMin` belongs to the lower-left corner, `uvMax` to the upper right.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
  void Clear() { vertices_.clear(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  std::vector<UiVertex>& vertices() { return vertices_; }

 private:
  std::vector<UiVertex> vertices_;
};

// Base of everything a canvas draws: a tinted element inside its rectangle.
class Graphic : public Component, public Animatable {
 public:
  Graphic();
  ~Graphic() override;

  glm::vec4 color{1.0f};
  // Whether pointer events can land on this element (its alpha does not matter).
  bool raycastTarget = true;

  RectTransform& rectTransform();
  // The canvas that draws this element (the nearest one above it).
  Canvas* canvas();

  virtual TextureRef mainTexture() { return {}; }
  // Triangles in the rectangle's local space; `alpha` is what the canvas groups above leave.
  virtual void PopulateMesh(MeshBuilder& out, float alpha) = 0;
  // `local` is in the rectangle's space.
  virtual bool IsRaycastHit(glm::vec2 local);

  // "color.r", "color.g", "color.b", "color.a".
  bool SetAnimatedValue(const std::string& property, float value) override;

  // How often a canvas has made this graphic's triangles again.
  std::uint32_t meshBuildCount() const { return meshBuilds_; }

 protected:
  // Whether anything PopulateMesh reads changed since the last call; placement and canvas groups
  // are the canvas's to follow. Runs for every drawn graphic every frame, so it compares what it
  // kept rather than laying anything out. Overrides call this one as well, always.
  virtual bool MeshInputsChanged();
  // After a canvas made the triangles: for inputs known only once they are made.
  virtual void OnMeshBuilt() {}

 private:
  friend class Canvas;
  glm::vec4 seenColor_{0.0f};
  std::uint32_t seenRectChanges_ = 0;
  bool seen_ = false;
  std::uint32_t meshBuilds_ = 0;
  // Look-ups by type are the bulk of a canvas rebuild, so both are kept. A canvas that collects
  // this graphic records itself, which also follows a move to another canvas.
  Ref<RectTransform> rect_;
  Ref<Canvas> canvas_;
};

}  // namespace engine::ui
