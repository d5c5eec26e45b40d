#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;  // (0, 0) is the top left of a texture, as everywhere in the renderer
};

// Triangles with normals and texture coordinates. Immutable once built, so backends may
// keep an uploaded copy under its id; ids are never reused.
class Mesh {
 public:
  // Triangles whose winding disagrees with their vertex normals are turned round, so a
  // mesh is always front-facing from the side its normals point to.
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  glm::vec3 boundsMin() const { return min_; }
  glm::vec3 boundsMax() const { return max_; }

 private:
  std::string name_;
  std::uint64_t id_;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  glm::vec3 min_{0.0f}, max_{0.0f};
};

using MeshPtr = std::shared_ptr<const Mesh>;

// The built-in shapes, centred on the origin, built once and shared.
namespace meshes {
MeshPtr Cube();      // 1 × 1 × 1
MeshPtr Sphere();    // diameter 1
MeshPtr Cylinder();  // height 2 along y, diameter 1
MeshPtr Capsule();   // height 2 along y, diameter 1
MeshPtr Quad();      // 1 × 1 in the xy plane, facing −z (toward a camera that looks along +z)
MeshPtr Plane();     // 1 × 1 in the xz plane, facing +y

// Finer or coarser versions, built fresh on each call.
MeshPtr MakeSphere(int segments, int rings);
MeshPtr MakeCylinder(int segments);
MeshPtr MakeCapsule(int segments, int rings);
}  // namespace meshes

}  // namespace engine::render
