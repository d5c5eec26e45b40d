#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {

class MeshRenderer;

// The scene's mesh renderers in the order they are drawn, kept between frames: renderers join
// when enabled and leave when disabled, and the order is mended only where a key changed.
// Opaque meshes go by look, then mesh, then creation; see-through ones by creation (the backend
// orders those by distance every frame).
class DrawList {
 public:
  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;
  ~DrawList();

  void Join(MeshRenderer& renderer);
  void Leave(MeshRenderer& renderer);
  bool Contains(const MeshRenderer& renderer) const;

  struct Entry {
    MeshRenderer* renderer = nullptr;  // null: left since the last Update
    // Held here so that what a frame queued lives until the next Update, whatever the renderer does.
    MeshPtr mesh;
    MaterialPtr material;
    struct Key {
      bool transparent = false;
      TextureId texture = 0;
      bool lit = false;
      glm::vec2 offset{0.0f}, scale{1.0f};
      const Mesh* mesh = nullptr;
      std::uint64_t sequence = 0;
      bool operator<(const Key& o) const;
      bool operator==(const Key& o) const;
    } key;
  };

  // Forgets what left (and what it held); true when anything had.
  bool DropLeft();
  // Drops what left, takes up mesh and material changes and re-sorts what they moved.
  void Update();
  // In drawing order, after Update; entries without a mesh or a material included.
  const std::vector<Entry>& entries() const { return entries_; }
  // How often Update had to re-sort; a still scene sorts nothing.
  int sorts() const { return sorts_; }

 private:
  static Entry::Key KeyOf(const Entry& e, std::uint64_t sequence);
  void Reindex();

  std::vector<Entry> entries_;
  std::size_t joined_ = 0;  // appended since the last Update, not yet in place
  bool holes_ = false;
  int sorts_ = 0;
};

}  // namespace engine::render
