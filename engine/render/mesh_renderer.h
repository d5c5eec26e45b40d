#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {

class DrawList;

// Draws a mesh with a material at its object's transform.
// Materials are shared: changing `sharedMaterial()` changes every renderer that uses it.
// `material()` gives this renderer a copy of its own on first use (later uses return that
// copy), so per-object changes such as a scrolling offset touch nothing else.
class MeshRenderer : public Component {
 public:
  MeshRenderer() : sequence_(nextSequence_++) {}
  MeshRenderer(MeshPtr mesh, MaterialPtr material)
      : mesh_(std::move(mesh)), shared_(std::move(material)), sequence_(nextSequence_++) {}
  ~MeshRenderer() override;

  const MeshPtr& mesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  const MaterialPtr& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(MaterialPtr material);
  // This renderer's own material: a copy of the shared one made on the first call. With no
  // material set, a fresh default material.
  const MaterialPtr& material();
  // Replaces the material; a later material() copies the new one.
  void SetMaterial(MaterialPtr material) { SetSharedMaterial(std::move(material)); }
  bool hasOwnMaterial() const { return ownsInstance_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshPtr mesh_;
  MaterialPtr shared_;
  bool ownsInstance_ = false;
  friend class RenderSystem;
  friend class DrawList;
  bool reportedMissing_ = false;
  // Creation order: ties in the draw order keep it, as they did when renderers were found by scanning.
  std::uint64_t sequence_;
  static inline std::uint64_t nextSequence_ = 0;
  DrawList* drawList_ = nullptr;
  int drawSlot_ = -1;
};

}  // namespace engine::render
